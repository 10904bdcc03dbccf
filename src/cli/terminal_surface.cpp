#include "cli/terminal_surface.h"

#include "cli/output_text.h"

namespace brisca::cli {

static_assert(std::atomic<int>::is_always_lock_free, "the stop flag is set from a signal handler");

TerminalSurface::TerminalSurface(std::string keyword, std::string site, std::atomic<int>& stopFlag,
                                 Console& console, OutputEncoding encoding)
    : keyword_(std::move(keyword)),
      site_(std::move(site)),
      stopFlag_(stopFlag),
      console_(console),
      encoding_(encoding) {}

bool TerminalSurface::StopRequested() const {
  return stopFlag_.load() != 0;
}

void TerminalSurface::ClearStopRequest() {
  stopFlag_.store(0);
}

void TerminalSurface::SetSearchCaption(std::string_view caption) {
  std::lock_guard lock(mutex_);
  caption_.assign(caption);
  RedrawLocked();
}

// The enabled state only tells the window's user whether a run is going on; the terminal
// knows that already.
void TerminalSurface::SetSearchEnabled(bool) {}

void TerminalSurface::SetProgressMaximum(int maximum) {
  std::lock_guard lock(mutex_);
  maximum_ = maximum;
  RedrawLocked();
}

int TerminalSurface::ProgressMaximum() const {
  std::lock_guard lock(mutex_);
  return maximum_;
}

void TerminalSurface::SetProgressPosition(int position) {
  std::lock_guard lock(mutex_);
  position_ = position;
  RedrawLocked();
}

void TerminalSurface::SetStatusText(std::string_view text) {
  std::lock_guard lock(mutex_);
  status_.assign(text);
  RedrawLocked();
}

void TerminalSurface::ShowFailureMessage(std::string_view text) {
  std::lock_guard lock(mutex_);
  failure_ = std::string(text);
}

std::string TerminalSurface::StatusText() const {
  std::lock_guard lock(mutex_);
  return status_;
}

std::optional<std::string> TerminalSurface::FailureMessage() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

void TerminalSurface::RedrawLocked() {
  // The console drops the line at once unless standard error is a terminal.
  std::string line = caption_;
  if (!line.empty()) line += ' ';
  line += std::to_string(position_) + '/' + std::to_string(maximum_);
  if (!status_.empty()) line += ' ' + status_;
  for (char& c : line) {
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  }
  console_.ShowProgress(ToOutput(line, encoding_));
}

void TerminalSurface::ReportOutcome(const RunOutcome& outcome) {
  std::lock_guard lock(mutex_);
  outcome_ = outcome;
}

std::optional<RunOutcome> TerminalSurface::Outcome() const {
  std::lock_guard lock(mutex_);
  return outcome_;
}

}  // namespace brisca::cli
