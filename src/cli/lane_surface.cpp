#include "cli/lane_surface.h"

namespace brisca::cli {

bool RunStop::Requested() const {
  if (flag_.load() != 0) latched_.store(true);
  return latched_.load();
}

void RunStop::Clear() {
  if (latched_.load()) flag_.store(0);
}

LaneSurface::LaneSurface(std::string id, const RunStop& stop, ProgressListener progress,
                         RowListener rows)
    : id_(std::move(id)), stop_(stop), progress_(std::move(progress)), rows_(std::move(rows)) {}

RunStopRequest LaneSurface::Stop() {
  return {[this] { return stop_.Requested() && !actedOnStop_.load(); },
          [this] { actedOnStop_.store(true); }};
}

void LaneSurface::Changed(const Progress& progress, Change change,
                          std::unique_lock<std::mutex>& lock) {
  if (change == Change::Status || !progress_) return;
  std::string part = id_;
  if (!progress.caption.empty()) part += ' ' + progress.caption;
  part += ' ' + std::to_string(progress.position) + '/' + std::to_string(progress.maximum);
  lock.unlock();
  progress_(part);
}

void LaneSurface::RowShown(const RunRow& row) {
  if (rows_) rows_(row);
}

}  // namespace brisca::cli
