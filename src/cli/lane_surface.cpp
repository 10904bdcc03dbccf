#include "cli/lane_surface.h"

namespace brisca::cli {

bool RunStop::Requested() const {
  if (flag_.load() != 0) latched_.store(true);
  return latched_.load();
}

void RunStop::Clear() {
  if (latched_.load()) flag_.store(0);
}

LaneSurface::LaneSurface(std::string id, std::string keyword, std::string site, const RunStop& stop,
                         ProgressListener progress)
    : id_(std::move(id)),
      keyword_(std::move(keyword)),
      site_(std::move(site)),
      stop_(stop),
      progress_(std::move(progress)) {}

void LaneSurface::SetSearchCaption(std::string_view caption) {
  std::unique_lock lock(mutex_);
  caption_.assign(caption);
  Changed(lock);
}

void LaneSurface::SetProgressMaximum(int maximum) {
  std::unique_lock lock(mutex_);
  maximum_ = maximum;
  Changed(lock);
}

int LaneSurface::ProgressMaximum() const {
  std::lock_guard lock(mutex_);
  return maximum_;
}

void LaneSurface::SetProgressPosition(int position) {
  std::unique_lock lock(mutex_);
  position_ = position;
  Changed(lock);
}

void LaneSurface::SetStatusText(std::string_view text) {
  std::lock_guard lock(mutex_);
  status_.assign(text);
}

void LaneSurface::ShowFailureMessage(std::string_view text) {
  std::lock_guard lock(mutex_);
  failure_ = std::string(text);
}

void LaneSurface::ReportOutcome(const RunOutcome& outcome) {
  std::lock_guard lock(mutex_);
  verdictSentence_ = outcome.sentence;
}

std::string LaneSurface::VerdictSentence() const {
  std::lock_guard lock(mutex_);
  return verdictSentence_;
}

std::string LaneSurface::StatusText() const {
  std::lock_guard lock(mutex_);
  return status_;
}

std::optional<std::string> LaneSurface::FailureMessage() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

void LaneSurface::Changed(std::unique_lock<std::mutex>& lock) {
  // "web 搜索中 3/10": the status text is left out, four of them would not fit on a line.
  std::string part = id_;
  if (!caption_.empty()) part += ' ' + caption_;
  part += ' ' + std::to_string(position_) + '/' + std::to_string(maximum_);
  lock.unlock();
  if (progress_) progress_(part);
}

}  // namespace brisca::cli
