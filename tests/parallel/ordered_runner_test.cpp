/*
 * Runs small closures through OrderedTasks and OrderedRunner and checks what TakeNext hands back:
 * one result per task in submission order, its outcome, and an empty optional once everything
 * submitted so far has been taken. Sleeps and atomic flags force the interleavings of interest,
 * while Overlap and the process's thread count show how many tasks and threads really ran. The
 * closures capture the tests' locals by reference, so those locals are declared before the runner
 * and outlive it.
 */
#include "parallel/ordered_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "parallel/ordered_tasks.h"
#include "parallel/thread_count.h"

namespace brisca {
namespace {

using namespace std::chrono_literals;

// Results come back in submission order although later tasks finish first.
TEST(OrderedTasksTest, ResultsComeInSubmissionOrderWhateverTheFinishingOrder) {
  OrderedTasks<std::string> tasks(4, {});
  for (int i = 0; i < 8; ++i) {
    tasks.Submit([i] {
      // Task 0 sleeps 40 ms and task 7 only 5 ms; with four threads, task 3 (25 ms) is normally
      // done well before task 0, so finishing order and submission order differ.
      std::this_thread::sleep_for(std::chrono::milliseconds((8 - i) * 5));
      return "row " + std::to_string(i);
    });
  }
  for (size_t i = 0; i < 8; ++i) {
    std::optional<TaskResult<std::string>> result = tasks.TakeNext();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->index, i);
    EXPECT_EQ(result->outcome, TaskOutcome::Done);
    EXPECT_EQ(result->value, "row " + std::to_string(i));
  }
  EXPECT_FALSE(tasks.TakeNext());  // everything taken: no wait
  EXPECT_LE(tasks.ThreadsStarted(), 4);
}

// Records which tasks run at the same time.
struct Overlap {
  std::mutex mutex;
  std::vector<std::string> events;
  std::atomic<int> running{0};
  // The highest value `running` has reached; it only grows.
  std::atomic<int> most{0};

  void Run(int i, std::chrono::microseconds busy) {
    const int now = ++running;
    int seen = most.load();
    // A failed exchange loads the current maximum into `seen`, so the loop retries only while this
    // task's count is still higher. With now 3 and seen 2, another task storing 3 first ends the
    // loop.
    while (now > seen && !most.compare_exchange_weak(seen, now)) {
    }
    Note("start " + std::to_string(i));
    std::this_thread::sleep_for(busy);
    Note("end " + std::to_string(i));
    // Lowered only after the end is noted, so a task counts as running for its whole recorded
    // span.
    --running;
  }
  void Note(std::string event) {
    std::lock_guard lock(mutex);
    events.push_back(std::move(event));
  }
};

TEST(OrderedTasksTest, OneAtATimeRunsTasksStrictlyOneAfterAnotherInOrder) {
  Overlap overlap;
  {
    OrderedTasks<int> tasks(1, {});
    for (int i = 0; i < 6; ++i) {
      tasks.Submit([&, i] {
        // Later tasks are shorter (3000 µs down to 500 µs), so any overlap would put a later start
        // before an earlier end and break the expected list.
        overlap.Run(i, std::chrono::microseconds((6 - i) * 500));
        return i;
      });
    }
    while (tasks.TakeNext()) {
    }
    EXPECT_EQ(tasks.ThreadsStarted(), 1);
  }
  std::vector<std::string> expected;
  for (int i = 0; i < 6; ++i) {
    expected.push_back("start " + std::to_string(i));
    expected.push_back("end " + std::to_string(i));
  }
  // `events` is read without its mutex: the runner is gone by now, and no task can still be
  // writing.
  EXPECT_EQ(overlap.events, expected);
}

TEST(OrderedTasksTest, AtMostNRunAtOnceAndTheThreadsGoWithTheRunner) {
  // Measured before the runner exists, so that its threads are not part of the baseline.
  const int idle = test::IdleThreadCount();
  Overlap overlap;
  {
    OrderedTasks<int> tasks(3, {});
    for (int i = 0; i < 30; ++i) {
      tasks.Submit([&, i] {
        overlap.Run(i, 2ms);
        return i;
      });
    }
    while (tasks.TakeNext()) {
    }
    EXPECT_LE(tasks.ThreadsStarted(), 3);
  }
  EXPECT_LE(overlap.most.load(), 3);
  // The lower bound keeps a runner that does everything in turn from passing.
  EXPECT_GE(overlap.most.load(), 2);
  // The count is -1 where it cannot be read, and then there is nothing to compare.
  if (idle > 0) {
    EXPECT_EQ(test::ThreadCountSettledTo(idle), idle);
  }
}

// Stop: the tasks running finish with their results, none of the waiting ones starts.
TEST(OrderedTasksTest, StopLetsRunningTasksFinishAndStartsNoOther) {
  std::atomic<bool> stop{false};
  std::atomic<int> started{0};
  std::atomic<bool> release{false};
  OrderedTasks<int> tasks(2, [&] { return stop.load(); });
  for (int i = 0; i < 10; ++i) {
    tasks.Submit([&, i] {
      ++started;
      while (!release.load()) std::this_thread::sleep_for(1ms);
      return i;
    });
  }
  while (started.load() < 2) std::this_thread::sleep_for(1ms);
  // Stop comes before release: the other way round, a freed thread could start a third task before
  // it saw the stop.
  stop = true;
  release = true;
  std::vector<TaskOutcome> outcomes;
  while (auto result = tasks.TakeNext()) {
    outcomes.push_back(result->outcome);
    EXPECT_EQ(result->value.has_value(), result->outcome == TaskOutcome::Done);
  }
  // Tasks that never started still yield a result, so ten submitted give ten outcomes: two Done,
  // eight NotRun.
  ASSERT_EQ(outcomes.size(), 10u);
  EXPECT_EQ(outcomes[0], TaskOutcome::Done);
  EXPECT_EQ(outcomes[1], TaskOutcome::Done);
  for (size_t i = 2; i < outcomes.size(); ++i) EXPECT_EQ(outcomes[i], TaskOutcome::NotRun) << i;
  EXPECT_EQ(started.load(), 2);

  tasks.Submit([&] {
    ++started;
    return 99;
  });
  EXPECT_EQ(tasks.TakeNext()->outcome, TaskOutcome::NotRun);  // after a stop: at once
  EXPECT_EQ(started.load(), 2);
}

// The taker may wait on a task that no thread is free to start; a stop then settles it
// without waiting for a thread.
TEST(OrderedTasksTest, StopSettlesQueuedTasksWhileEveryThreadIsBusy) {
  std::atomic<bool> stop{false};
  std::atomic<bool> release{false};
  OrderedRunner runner(1, [&] { return stop.load(); });
  runner.Submit([&] {
    while (!release.load()) std::this_thread::sleep_for(1ms);
  });
  runner.Submit([] {});
  std::thread presser([&] {
    std::this_thread::sleep_for(20ms);
    stop = true;
    // This gap keeps the only thread busy while the stop is already set, so the second task cannot
    // have started before it.
    std::this_thread::sleep_for(20ms);
    release = true;
  });
  EXPECT_EQ(runner.TakeNext()->outcome, TaskOutcome::Done);
  EXPECT_EQ(runner.TakeNext()->outcome, TaskOutcome::NotRun);
  presser.join();
}

TEST(OrderedTasksTest, AThrowingTaskIsReportedAndTheOthersGoOn) {
  OrderedTasks<int> tasks(2, {});
  tasks.Submit([] { return 1; });
  tasks.Submit([]() -> int { throw std::runtime_error("broken page"); });
  tasks.Submit([] { return 3; });
  EXPECT_EQ(tasks.TakeNext()->value, 1);
  std::optional<TaskResult<int>> failed = tasks.TakeNext();
  EXPECT_EQ(failed->outcome, TaskOutcome::Failed);
  EXPECT_FALSE(failed->value);
  EXPECT_EQ(tasks.TakeNext()->value, 3);
}

// Destroying a runner with work left: the running task finishes, the rest never starts.
TEST(OrderedTasksTest, DestroyingTheRunnerDropsWaitingTasksAndJoinsItsThreads) {
  std::atomic<int> started{0};
  std::atomic<int> finished{0};
  {
    OrderedRunner runner(1, {});
    for (int i = 0; i < 5; ++i) {
      runner.Submit([&] {
        ++started;
        std::this_thread::sleep_for(20ms);
        ++finished;
      });
    }
    while (started.load() == 0) std::this_thread::sleep_for(1ms);
  }
  // The wait inside the block guarantees that one task has begun before the destructor runs;
  // `finished` at 1 shows the destructor waited for it.
  EXPECT_EQ(started.load(), 1);
  EXPECT_EQ(finished.load(), 1);
}

// Results may be taken on one thread while another one submits.
TEST(OrderedTasksTest, SubmittingAndTakingOnDifferentThreads) {
  OrderedTasks<int> tasks(4, {});
  std::thread producer([&] {
    for (int i = 0; i < 200; ++i) tasks.Submit([i] { return i * 2; });
  });
  int next = 0;
  while (next < 200) {
    std::optional<TaskResult<int>> result = tasks.TakeNext();
    // An empty optional means only that the taker has caught up with the producer, so the loop
    // ends by counting to 200.
    if (!result) {  // taken everything submitted so far
      std::this_thread::yield();
      continue;
    }
    EXPECT_EQ(result->value, next * 2);
    ++next;
  }
  producer.join();
}

}  // namespace
}  // namespace brisca
