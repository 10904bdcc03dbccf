#include "cli/console_surface.h"

namespace brisca::cli {

ConsoleSurface::ConsoleSurface(std::string keyword, std::string site)
    : keyword_(std::move(keyword)), site_(std::move(site)) {}

void ConsoleSurface::Notify(Change change, std::unique_lock<std::mutex>& lock) {
  Changed(Progress{caption_, position_, maximum_, status_}, change, lock);
}

void ConsoleSurface::SetSearchCaption(std::string_view caption) {
  std::unique_lock lock(mutex_);
  caption_.assign(caption);
  Notify(Change::Caption, lock);
}

void ConsoleSurface::SetProgressMaximum(int maximum) {
  std::unique_lock lock(mutex_);
  maximum_ = maximum;
  Notify(Change::Progress, lock);
}

int ConsoleSurface::ProgressMaximum() const {
  std::lock_guard lock(mutex_);
  return maximum_;
}

void ConsoleSurface::SetProgressPosition(int position) {
  std::unique_lock lock(mutex_);
  position_ = position;
  Notify(Change::Progress, lock);
}

void ConsoleSurface::SetStatusText(std::string_view text) {
  std::unique_lock lock(mutex_);
  status_.assign(text);
  Notify(Change::Status, lock);
}

void ConsoleSurface::ShowFailureMessage(std::string_view text) {
  std::lock_guard lock(mutex_);
  failure_ = std::string(text);
}

void ConsoleSurface::ReportOutcome(const RunOutcome& outcome) {
  std::lock_guard lock(mutex_);
  outcome_ = outcome;
}

std::string ConsoleSurface::StatusText() const {
  std::lock_guard lock(mutex_);
  return status_;
}

std::optional<std::string> ConsoleSurface::FailureMessage() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

std::optional<RunOutcome> ConsoleSurface::Outcome() const {
  std::lock_guard lock(mutex_);
  return outcome_;
}

}  // namespace brisca::cli
