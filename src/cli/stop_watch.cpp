#include "cli/stop_watch.h"

#include <chrono>

#include "cli/console.h"
#include "cli/stop_signals.h"

namespace brisca::cli {

namespace {

// A stop request by signal wakes the watch at once; a stop flag set by the program itself
// (a saved page that could not be written) is seen within this.
constexpr auto kFlagPoll = std::chrono::milliseconds(200);

}  // namespace

StopWatch::StopWatch(Console& console, const std::atomic<int>& stopFlag)
    : console_(console), stopFlag_(stopFlag) {
  DeferRepeatedStop();
  thread_ = std::jthread([this](const std::stop_token& done) { Watch(done); });
}

StopWatch::~StopWatch() {
  thread_.request_stop();
  WakeStopWaiter();
}

void StopWatch::Watch(const std::stop_token& done) {
  bool stopSeen = false;
  while (!done.stop_requested()) {
    if (!stopSeen && stopFlag_.load() != 0) {
      stopSeen = true;
      console_.WriteRowsAtOnce();
    }
    if (RepeatedStopRequested()) {
      console_.EndProgress();  // writes the rows kept, ends the progress line
      EndAfterRepeatedStop();
    }
    WaitForStopRequest(kFlagPoll);
  }
}

}  // namespace brisca::cli
