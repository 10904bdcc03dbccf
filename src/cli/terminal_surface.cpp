#include "cli/terminal_surface.h"

#include "cli/output_text.h"

namespace brisca::cli {

static_assert(std::atomic<int>::is_always_lock_free, "the stop flag is set from a signal handler");

TerminalSurface::TerminalSurface(std::string keyword, std::string site, std::atomic<int>& stopFlag,
                                 Console& console, OutputEncoding encoding)
    : ConsoleSurface(std::move(keyword), std::move(site)),
      stopFlag_(stopFlag),
      console_(console),
      encoding_(encoding) {}

bool TerminalSurface::StopRequested() const {
  return stopFlag_.load() != 0;
}

void TerminalSurface::ClearStopRequest() {
  stopFlag_.store(0);
}

void TerminalSurface::Changed(const Progress& progress, Change, std::unique_lock<std::mutex>&) {
  if (!console_.ShowsProgress()) return;  // no line to build for nobody
  std::string line = progress.caption;
  if (!line.empty()) line += ' ';
  line += std::to_string(progress.position) + '/' + std::to_string(progress.maximum);
  if (!progress.status.empty()) line += ' ' + progress.status;
  for (char& c : line) {
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  }
  console_.ShowProgress(ToOutput(line, encoding_));
}

}  // namespace brisca::cli
