#pragma once
// A single run's watch over the stop requests, on a thread of its own. Rows written into a pipe
// or file are kept for one write a page; a stop must not leave them kept. At the first request
// the kept rows go out and every later row is written at once; at a second, the rows printed
// so far go out and the process ends with 130, as it did when every row was written at once.
#include <atomic>
#include <thread>

namespace brisca::cli {

class Console;

class StopWatch {
 public:
  // Takes the second request over from the signal handler (DeferRepeatedStop).
  StopWatch(Console& console, const std::atomic<int>& stopFlag);
  ~StopWatch();
  StopWatch(const StopWatch&) = delete;
  StopWatch& operator=(const StopWatch&) = delete;

 private:
  void Watch(const std::stop_token& done);

  Console& console_;
  const std::atomic<int>& stopFlag_;
  std::jthread thread_;
};

}  // namespace brisca::cli
