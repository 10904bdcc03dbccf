#pragma once
// The search surface of brisca-cli: the keyword and site come from the command line, the stop
// request from the signal handlers, and what the window would show goes to the console.
#include <atomic>
#include <string>

#include "cli/console.h"
#include "cli/console_surface.h"

namespace brisca::cli {

class TerminalSurface : public ConsoleSurface {
 public:
  // `keyword` and `site` are GBK. `stopFlag` is shared with whoever requests the stop (the
  // signal handlers), so it must be lock-free.
  TerminalSurface(std::string keyword, std::string site, std::atomic<int>& stopFlag,
                  Console& console, OutputEncoding encoding);

  bool StopRequested() const override;
  void ClearStopRequest() override;

 protected:
  // Every change redraws the progress line, status included (under the surface's lock, so
  // the lines come in the order of the changes).
  void Changed(const Progress& progress, Change change,
               std::unique_lock<std::mutex>& lock) override;

 private:
  std::atomic<int>& stopFlag_;
  Console& console_;
  const OutputEncoding encoding_;
};

}  // namespace brisca::cli
