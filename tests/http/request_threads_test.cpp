// The request threads: many requests at once get a thread each, and once they are over only a
// few threads stay waiting for the next request; the others end at once, not after the idle
// lifetime.
#include "http/request_threads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "parallel/thread_count.h"

namespace brisca {
namespace {

TEST(RequestThreads, OnlyAFewStayWaitingAfterManyRequestsAtOnce) {
  constexpr int kAtOnce = 24;
  constexpr int kMostKept = 8;
  const int before = test::IdleThreadCount();
  std::mutex mutex;
  std::condition_variable changed;
  int running = 0;
  int finished = 0;
  for (int i = 0; i < kAtOnce; ++i) {
    ASSERT_TRUE(RunOnRequestThread([&] {
      std::unique_lock lock(mutex);
      ++running;
      changed.notify_all();
      // Every job holds its thread until all of them run: kAtOnce threads at once.
      changed.wait(lock, [&] { return running == kAtOnce; });
      ++finished;
      changed.notify_all();
    }));
  }
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(
        changed.wait_for(lock, std::chrono::seconds(20), [&] { return finished == kAtOnce; }));
  }
  // Well within the idle lifetime (10 s), the threads beyond the kept ones are gone.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (test::ProcessThreadCount() > before + kMostKept &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_LE(test::ProcessThreadCount(), before + kMostKept);

  // The kept threads serve the next requests.
  std::promise<void> done;
  ASSERT_TRUE(RunOnRequestThread([&] { done.set_value(); }));
  EXPECT_EQ(done.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

}  // namespace
}  // namespace brisca
