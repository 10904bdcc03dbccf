#include "cli/lane_surface.h"

#include "providers/side_by_side_run.h"

namespace brisca::cli {

LaneSurface::LaneSurface(std::string id, ProgressListener progress, RowListener rows)
    : id_(std::move(id)), progress_(std::move(progress)), rows_(std::move(rows)) {}

void LaneSurface::Changed(const Progress& progress, Change change,
                          std::unique_lock<std::mutex>& lock) {
  if (change == Change::Status || !progress_) return;
  std::string part = LaneProgressText(id_, progress.caption, progress.position, progress.maximum);
  lock.unlock();
  progress_(part);
}

void LaneSurface::RowShown(const RunRow& row) {
  if (rows_) rows_(row);
}

}  // namespace brisca::cli
