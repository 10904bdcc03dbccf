/*
 * Runs submitted tasks on a bounded number of threads and hands back their outcomes in the order
 * submitted. entries_ holds what has not been taken: taken_ is the index of its front, and
 * nextToStart_ is the first entry still queued. Submit appends, workers start entries through
 * RunNext, and TakeNext waits for the front to settle and removes it. mutex_ guards this state and
 * is let go while a task runs.
 */
#include "parallel/ordered_runner.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <system_error>
#include <utility>

namespace brisca {

namespace {
// Longest time TakeNext waits on a queued task without looking at the stop predicate.
constexpr std::chrono::milliseconds kStopPoll{20};
}  // namespace

OrderedRunner::OrderedRunner(int parallel, StopPredicate stop)
    : parallel_(std::clamp(parallel, 1, kMaxParallel)), stop_(std::move(stop)) {}

OrderedRunner::~OrderedRunner() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    SettleQueuedAsNotRun();
    // Swapped out under the lock but joined without it, since a worker needs mutex_ to settle its
    // task and leave its loop.
    threads.swap(threads_);
  }
  queued_.notify_all();
  for (std::thread& thread : threads) thread.join();
}

std::size_t OrderedRunner::Submit(std::function<void()> task) {
  std::size_t index = 0;
  {
    std::lock_guard lock(mutex_);
    // Indices count every task ever submitted: with 3 taken and 2 held, the new one is 5.
    index = taken_ + entries_.size();
    Entry& entry = entries_.emplace_back();
    entry.task = std::move(task);
    // After a stop the new entry settles at once, so TakeNext still returns one outcome for it.
    if (closing_ || StopNow(stop_)) {
      SettleQueuedAsNotRun();
      settled_.notify_all();
      return index;
    }
    StartThreadIfNeeded();
  }
  queued_.notify_one();
  return index;
}

void OrderedRunner::StartThreadIfNeeded() {
  // The new task is counted: with 2 threads, 1 of them running, and 2 tasks queued, one thread is
  // free and a third is started if parallel_ allows.
  const std::size_t queued = taken_ + entries_.size() - nextToStart_;
  const std::size_t free = threads_.size() - static_cast<std::size_t>(running_);
  if (queued <= free || threads_.size() >= static_cast<std::size_t>(parallel_)) return;
  try {
    threads_.emplace_back([this] { WorkerLoop(); });
  } catch (const std::system_error&) {
    // No thread now: the running ones or, with none at all, the taker runs the task.
  }
}

void OrderedRunner::SettleQueuedAsNotRun() {
  const std::size_t end = taken_ + entries_.size();
  for (; nextToStart_ < end; ++nextToStart_) {
    Entry& entry = At(nextToStart_);
    entry.task = nullptr;
    entry.state = State::Settled;
    entry.outcome = TaskOutcome::NotRun;
  }
}

// Called with the lock held and returns with it held; false means that no task was run.
bool OrderedRunner::RunNext(std::unique_lock<std::mutex>& lock) {
  if (nextToStart_ == taken_ + entries_.size()) return false;
  if (StopNow(stop_)) {
    SettleQueuedAsNotRun();
    settled_.notify_all();
    return false;
  }
  const std::size_t index = nextToStart_++;
  std::function<void()> task = std::move(At(index).task);
  At(index).state = State::Running;
  ++running_;
  lock.unlock();
  TaskOutcome outcome = TaskOutcome::Done;
  // An exception that left a worker's thread function would end the program, so it becomes the
  // outcome Failed.
  try {
    task();
  } catch (...) {
    outcome = TaskOutcome::Failed;
  }
  task = nullptr;  // whatever it holds goes before the task counts as settled
  lock.lock();
  --running_;
  Entry& entry = At(index);  // still there: an entry leaves only once it has settled
  entry.state = State::Settled;
  entry.outcome = outcome;
  if (index == taken_) settled_.notify_all();  // the taker waits only for the oldest
  return true;
}

void OrderedRunner::WorkerLoop() {
  std::unique_lock lock(mutex_);
  while (true) {
    queued_.wait(lock, [&] { return closing_ || nextToStart_ < taken_ + entries_.size(); });
    if (closing_) return;  // the destructor has settled everything queued
    // The result can be ignored: after a stop nothing is queued any more, and the wait above
    // blocks again.
    RunNext(lock);
  }
}

std::optional<TakenTask> OrderedRunner::TakeNext() {
  std::unique_lock lock(mutex_);
  if (entries_.empty()) return std::nullopt;
  while (entries_.front().state != State::Settled) {
    if (entries_.front().state == State::Queued) {
      if (StopNow(stop_)) {
        SettleQueuedAsNotRun();
        break;
      }
      if (threads_.empty()) {
        // The front is still queued, so it is the very task RunNext picks; without a worker,
        // waiting would not get it done.
        RunNext(lock);
        continue;
      }
    }
    settled_.wait_for(lock, kStopPoll);
  }
  TakenTask taken{taken_, entries_.front().outcome};
  entries_.pop_front();
  // Goes up together with pop_front, which keeps the indices of the remaining entries valid.
  ++taken_;
  return taken;
}

std::size_t OrderedRunner::Submitted() const {
  std::lock_guard lock(mutex_);
  return taken_ + entries_.size();
}

int OrderedRunner::ThreadsStarted() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(threads_.size());
}

}  // namespace brisca
