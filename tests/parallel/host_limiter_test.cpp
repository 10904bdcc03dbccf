#include "parallel/host_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace brisca {
namespace {

using namespace std::chrono_literals;

TEST(HostLimiterTest, StartLimitIsTheSmallerOfLimitAndCapWithinOneToSixteen) {
  struct Case {
    int limit, cap, expected;
  } cases[] = {{4, 16, 4},   {4, 2, 2}, {0, 16, 1}, {-3, 16, 1}, {40, 16, 16},
               {40, 99, 16}, {8, 0, 1}, {1, 1, 1},  {16, 16, 16}};
  for (const Case& c : cases) {
    HostLimiter limiter(c.limit, c.cap);
    EXPECT_EQ(limiter.StartLimit(), c.expected) << c.limit << " cap " << c.cap;
    EXPECT_EQ(limiter.Limit("any.host"), c.expected);
  }
}

// Many threads hammer one host: never more than the limit in flight; another host is not
// held up by the first one being full.
TEST(HostLimiterTest, NeverMoreThanTheLimitInFlightPerHost) {
  HostLimiter limiter(3);
  std::atomic<int> inFlight{0};
  std::atomic<int> most{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 12; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 20; ++i) {
        HostLimiter::Slot slot = limiter.Acquire(i % 2 ? "A.example" : "a.example");
        ASSERT_TRUE(slot.Acquired());
        const int now = ++inFlight;
        int seen = most.load();
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        std::this_thread::sleep_for(200us);
        --inFlight;
      }
    });
  }
  // The other host gets a slot while the first is saturated.
  HostLimiter::Slot other = limiter.Acquire("b.example");
  EXPECT_TRUE(other.Acquired());
  for (std::thread& thread : threads) thread.join();
  EXPECT_LE(most.load(), 3);
  EXPECT_GE(most.load(), 2);  // it is a limit, not a lock
  EXPECT_EQ(limiter.InFlight("a.example"), 0);
  EXPECT_EQ(limiter.InFlight("b.example"), 1);
  other.Release();
  EXPECT_EQ(limiter.InFlight("b.example"), 0);
}

TEST(HostLimiterTest, SlotsReleaseOnceWhenMovedAndDestroyed) {
  HostLimiter limiter(2);
  {
    HostLimiter::Slot first = limiter.Acquire("h");
    HostLimiter::Slot moved = std::move(first);
    EXPECT_FALSE(first.Acquired());  // NOLINT(bugprone-use-after-move): checks the move
    EXPECT_TRUE(moved.Acquired());
    EXPECT_EQ(limiter.InFlight("h"), 1);
    HostLimiter::Slot second = limiter.Acquire("h");
    moved = std::move(second);  // the first slot is released by the assignment
    EXPECT_EQ(limiter.InFlight("h"), 1);
  }
  EXPECT_EQ(limiter.InFlight("h"), 0);
}

// A waiting Acquire gives up soon after its stop predicate turns true; a stop that is true
// at once never takes a slot even when one is free.
TEST(HostLimiterTest, StopEndsAWaitingAcquireWithoutASlot) {
  HostLimiter limiter(1);
  HostLimiter::Slot held = limiter.Acquire("h");
  std::atomic<bool> stop{false};
  std::atomic<bool> returned{false};
  bool acquired = true;
  std::thread waiter([&] {
    acquired = limiter.Acquire("h", [&] { return stop.load(); }).Acquired();
    returned = true;
  });
  std::this_thread::sleep_for(60ms);
  EXPECT_FALSE(returned.load());  // still waiting: the slot is taken
  const auto pressed = std::chrono::steady_clock::now();
  stop = true;
  waiter.join();
  EXPECT_FALSE(acquired);
  // Generous bound for a loaded machine; the poll interval is 20 ms.
  EXPECT_LT(std::chrono::steady_clock::now() - pressed, 2s);
  EXPECT_EQ(limiter.InFlight("h"), 1);

  held.Release();
  EXPECT_FALSE(limiter.Acquire("h", [] { return true; }).Acquired());
  EXPECT_EQ(limiter.InFlight("h"), 0);
}

TEST(HostLimiterTest, SlowDownAnswersHalveTheHostsLimitDownToOne) {
  HostLimiter limiter(16);
  limiter.ReportStatus("Busy.example", 429);
  EXPECT_EQ(limiter.Limit("busy.example"), 8);
  for (int status : {200, 404, 500, 502, 403}) limiter.ReportStatus("busy.example", status);
  EXPECT_EQ(limiter.Limit("busy.example"), 8);  // only 429 and 503 slow a host down
  HostLimiter::Slot slot = limiter.Acquire("busy.example");
  slot.ReportStatus(503);
  EXPECT_EQ(limiter.Limit("busy.example"), 4);
  for (int i = 0; i < 5; ++i) limiter.ReportStatus("busy.example", 429);
  EXPECT_EQ(limiter.Limit("busy.example"), 1);
  EXPECT_EQ(limiter.Limit("calm.example"), 16);  // per host

  const std::vector<LimitHalving> halvings = limiter.Halvings();
  ASSERT_EQ(halvings.size(), 4u);  // 16→8, 8→4, 4→2, 2→1; at 1 nothing more happens
  const int expected[][3] = {{16, 8, 429}, {8, 4, 503}, {4, 2, 429}, {2, 1, 429}};
  for (size_t i = 0; i < halvings.size(); ++i) {
    EXPECT_EQ(halvings[i].host, "busy.example");
    EXPECT_EQ(halvings[i].oldLimit, expected[i][0]);
    EXPECT_EQ(halvings[i].newLimit, expected[i][1]);
    EXPECT_EQ(halvings[i].status, expected[i][2]);
  }
}

// Halving below the number in flight: the slots already out stay valid, and no new one is
// given until the host is back under its new limit.
TEST(HostLimiterTest, AHalvedLimitHoldsNewRequestsUntilInFlightDropsBelowIt) {
  HostLimiter limiter(4);
  std::vector<HostLimiter::Slot> slots;
  for (int i = 0; i < 4; ++i) slots.push_back(limiter.Acquire("h"));
  limiter.ReportStatus("h", 429);  // limit 2, 4 in flight
  std::atomic<bool> got{false};
  std::thread waiter([&] {
    HostLimiter::Slot slot = limiter.Acquire("h");
    got = true;
  });
  slots.pop_back();
  slots.pop_back();  // 2 in flight: still not below 2
  std::this_thread::sleep_for(60ms);
  EXPECT_FALSE(got.load());
  slots.pop_back();  // 1 in flight
  waiter.join();
  EXPECT_TRUE(got.load());
}

// Waiters get the host's slot in the order they asked for it, also when one of them gives up.
TEST(HostLimiterTest, WaitersAreServedInTheOrderTheyAsked) {
  HostLimiter limiter(1);
  HostLimiter::Slot held = limiter.Acquire("h");
  std::mutex mutex;
  std::vector<int> order;
  std::atomic<bool> stopThird{false};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 5; ++i) {
    waiters.emplace_back([&, i] {
      StopPredicate stop;
      if (i == 2) stop = [&] { return stopThird.load(); };
      HostLimiter::Slot slot = limiter.Acquire("h", stop);
      if (!slot) return;
      std::lock_guard lock(mutex);
      order.push_back(i);
    });
    while (limiter.Waiting("h") != i + 1) std::this_thread::yield();
  }
  stopThird = true;
  while (limiter.Waiting("h") != 4) std::this_thread::yield();
  held.Release();
  for (std::thread& waiter : waiters) waiter.join();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 3, 4}));
  EXPECT_EQ(limiter.Waiting("h"), 0);
}

}  // namespace
}  // namespace brisca
