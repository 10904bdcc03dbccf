#pragma once
// Runs submitted tasks on up to N threads of its own and hands their outcomes back strictly
// in submission order, so a run can append rows in the site's order, each once it is
// complete, while the rows after it are already being resolved.
//
// Tasks start in submission order; with N = 1 they run one after another in that order, as a
// plain loop would. Once the stop predicate is true no task that has not started starts
// (its outcome is NotRun); tasks already running finish. The threads are started as tasks
// need them and are all joined when the runner is destroyed: no thread outlives a run.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "parallel/stop_predicate.h"

namespace brisca {

enum class TaskOutcome {
  Done,    // the task ran to its end
  NotRun,  // stopped before it started
  Failed,  // it threw (tasks should not; the runner keeps going)
};

struct TakenTask {
  std::size_t index = 0;  // 0-based submission number
  TaskOutcome outcome = TaskOutcome::Done;
};

class OrderedRunner {
 public:
  static constexpr int kMaxParallel = 16;

  // `parallel` is kept within 1..kMaxParallel. `stop` may be empty (never stop).
  OrderedRunner(int parallel, StopPredicate stop);
  // Tasks that have not started are dropped, running ones finish, every thread is joined.
  ~OrderedRunner();
  OrderedRunner(const OrderedRunner&) = delete;
  OrderedRunner& operator=(const OrderedRunner&) = delete;

  // Queues `task` behind every task submitted before it; returns its submission number.
  // After a stop the task is settled as NotRun at once.
  std::size_t Submit(std::function<void()> task);

  // Blocks until the oldest task not yet taken has settled and returns it; nothing when every
  // submitted task has been taken. Meant for one taking thread at a time; Submit may be
  // called from another thread meanwhile. Should no thread be available at all, the task is
  // run here, on the taking thread.
  std::optional<TakenTask> TakeNext();

  std::size_t Submitted() const;
  int ThreadsStarted() const;  // never more than `parallel`
  int Parallel() const { return parallel_; }

 private:
  enum class State { Queued, Running, Settled };
  struct Entry {
    std::function<void()> task;
    State state = State::Queued;
    TaskOutcome outcome = TaskOutcome::Done;
  };

  Entry& At(std::size_t index) { return entries_[index - taken_]; }  // under mutex_
  void WorkerLoop();
  void StartThreadIfNeeded();   // under mutex_
  void SettleQueuedAsNotRun();  // under mutex_
  // Runs the next queued task with `lock` released; false when there is none to start.
  bool RunNext(std::unique_lock<std::mutex>& lock);

  const int parallel_;
  const StopPredicate stop_;

  mutable std::mutex mutex_;
  std::condition_variable queued_;   // workers: a task is queued, or the runner closes
  std::condition_variable settled_;  // taker: a task has settled
  std::deque<Entry> entries_;        // from the oldest not yet taken to the newest
  std::size_t taken_ = 0;            // submission number of entries_.front()
  std::size_t nextToStart_ = 0;      // submission number of the oldest queued task
  int running_ = 0;
  bool closing_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace brisca
