#include "cli/stop_watch.h"

#include <chrono>

#include "cli/console.h"
#include "cli/stop_signals.h"

namespace brisca::cli {

namespace {

// How often the flags are read: short next to a person's two presses of Ctrl+C.
constexpr auto kPoll = std::chrono::milliseconds(10);

}  // namespace

StopWatch::StopWatch(Console& console, const std::atomic<int>& stopFlag)
    : console_(console), stopFlag_(stopFlag) {
  DeferRepeatedStop();
  thread_ = std::jthread([this](const std::stop_token& done) { Watch(done); });
}

StopWatch::~StopWatch() {
  thread_.request_stop();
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
    std::this_thread::sleep_for(kPoll);
  }
}

}  // namespace brisca::cli
