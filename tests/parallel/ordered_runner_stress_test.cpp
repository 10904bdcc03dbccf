// Many runs of many tasks with random durations, Stop pressed at a random moment (or never),
// submitting and taking on different threads: every task is taken exactly once, in order,
// with its own value; a task that did not run never started, none started after the stop
// was seen, nothing is still running when the runner is gone, and no thread is left.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "parallel/ordered_tasks.h"
#include "parallel/thread_count.h"

namespace brisca {
namespace {

struct Round {
  int parallel = 1;
  int tasks = 0;
  int stopAfterMicros = -1;  // -1: never stop
  unsigned seed = 0;
};

void RunRound(const Round& round) {
  std::atomic<bool> stop{false};
  std::atomic<int> running{0};
  std::atomic<int> startedAfterStop{0};
  std::vector<std::atomic<int>> starts(static_cast<size_t>(round.tasks));
  std::vector<int> durations(static_cast<size_t>(round.tasks));
  std::mt19937 random(round.seed);
  for (int& d : durations) d = std::uniform_int_distribution<int>(0, 300)(random);

  std::vector<TaskResult<int>> results;
  {
    OrderedTasks<int> tasks(round.parallel, [&] { return stop.load(); });
    std::thread producer([&] {
      for (int i = 0; i < round.tasks; ++i) {
        tasks.Submit([&, i] {
          if (stop.load()) ++startedAfterStop;  // the runner looked just before: a race
          ++starts[static_cast<size_t>(i)];
          ++running;
          std::this_thread::sleep_for(std::chrono::microseconds(durations[size_t(i)]));
          --running;
          return i * 7;
        });
        if (i % 16 == 0) std::this_thread::yield();
      }
    });
    std::thread presser;
    if (round.stopAfterMicros >= 0) {
      presser = std::thread([&] {
        std::this_thread::sleep_for(std::chrono::microseconds(round.stopAfterMicros));
        stop = true;
      });
    }
    while (static_cast<int>(results.size()) < round.tasks) {
      if (std::optional<TaskResult<int>> result = tasks.TakeNext()) {
        results.push_back(std::move(*result));
      } else {
        std::this_thread::yield();  // the producer is behind
      }
    }
    producer.join();
    if (presser.joinable()) presser.join();
    EXPECT_FALSE(tasks.TakeNext());
    EXPECT_LE(tasks.ThreadsStarted(), round.parallel);
  }
  EXPECT_EQ(running.load(), 0);

  bool sawNotRun = false;
  for (int i = 0; i < round.tasks; ++i) {
    const TaskResult<int>& result = results[size_t(i)];
    ASSERT_EQ(result.index, size_t(i)) << "seed " << round.seed;
    const int started = starts[size_t(i)].load();
    if (result.outcome == TaskOutcome::Done) {
      EXPECT_EQ(result.value, i * 7);
      EXPECT_EQ(started, 1);
      // Tasks start in order: once one was skipped, no later one may have run.
      EXPECT_FALSE(sawNotRun) << "task " << i << " ran after an earlier one was skipped";
    } else {
      ASSERT_EQ(result.outcome, TaskOutcome::NotRun);
      EXPECT_EQ(started, 0);
      sawNotRun = true;
    }
  }
  if (round.stopAfterMicros < 0) {
    EXPECT_FALSE(sawNotRun);
  }
  // The stop is read under the runner's lock right before a task starts; at most the tasks
  // already past that check (one per thread) may begin after the flag is set.
  EXPECT_LE(startedAfterStop.load(), round.parallel);
}

TEST(OrderedTasksStressTest, RandomDurationsAndRandomStops) {
  const int idle = test::IdleThreadCount();
  std::mt19937 random(20261230);
  for (int n = 0; n < 60; ++n) {
    Round round;
    round.parallel = std::uniform_int_distribution<int>(1, 16)(random);
    round.tasks = std::uniform_int_distribution<int>(0, 400)(random);
    round.stopAfterMicros = n % 4 == 0 ? -1 : std::uniform_int_distribution<int>(0, 20000)(random);
    round.seed = static_cast<unsigned>(random());
    SCOPED_TRACE(::testing::Message()
                 << "round " << n << " parallel " << round.parallel << " tasks " << round.tasks
                 << " stop after " << round.stopAfterMicros << " us");
    RunRound(round);
    if (idle > 0) {
      EXPECT_EQ(test::ThreadCountSettledTo(idle), idle);
    }
  }
}

}  // namespace
}  // namespace brisca
