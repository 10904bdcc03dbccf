#pragma once
// OrderedRunner for tasks that compute a value: results come back in submission order.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "parallel/ordered_runner.h"

namespace brisca {

template <typename T>
struct TaskResult {
  std::size_t index = 0;  // 0-based submission number
  TaskOutcome outcome = TaskOutcome::Done;
  std::optional<T> value;  // set when outcome is Done
};

template <typename T>
class OrderedTasks {
 public:
  OrderedTasks(int parallel, StopPredicate stop) : runner_(parallel, std::move(stop)) {}

  std::size_t Submit(std::function<T()> task) {
    auto cell = std::make_shared<std::optional<T>>();
    // Cells are queued in the runner's submission order, so the oldest cell always belongs
    // to the task TakeNext hands back next.
    std::lock_guard lock(cellsMutex_);
    cells_.push_back(cell);
    return runner_.Submit([task = std::move(task), cell] { cell->emplace(task()); });
  }

  // Blocks until the oldest result not yet taken is there; nothing when all have been taken.
  std::optional<TaskResult<T>> TakeNext() {
    std::optional<TakenTask> taken = runner_.TakeNext();
    if (!taken) return std::nullopt;
    std::shared_ptr<std::optional<T>> cell;
    {
      std::lock_guard lock(cellsMutex_);
      cell = std::move(cells_.front());
      cells_.pop_front();
    }
    TaskResult<T> result{taken->index, taken->outcome, std::nullopt};
    // The runner settled the task under its lock after the task wrote the cell.
    if (taken->outcome == TaskOutcome::Done) result.value = std::move(*cell);
    return result;
  }

  std::size_t Submitted() const { return runner_.Submitted(); }
  int ThreadsStarted() const { return runner_.ThreadsStarted(); }

 private:
  std::mutex cellsMutex_;
  std::deque<std::shared_ptr<std::optional<T>>> cells_;
  OrderedRunner runner_;  // last: its threads are joined before the cells go
};

}  // namespace brisca
