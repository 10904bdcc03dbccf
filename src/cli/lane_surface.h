#pragma once
// One source's display in a brisca-cli run of several sources side by side: its own caption,
// progress, status and rows, while the stop request is the run's, so one Ctrl+C stops every
// source.
#include <atomic>
#include <functional>
#include <string>

#include "cli/console_surface.h"
#include "parallel/stop_predicate.h"
#include "providers/run_request.h"

namespace brisca::cli {

// The run's stop request. A source clears the request it acts on; with several sources the
// first one to act would hide it from the others, so the request is latched here once seen.
class RunStop {
 public:
  explicit RunStop(std::atomic<int>& flag) : flag_(flag) {}
  bool Requested() const;
  // After the run: the request was acted on, as a single source clears it.
  void Clear();
  // For the run's helpers (the link checks).
  StopPredicate Predicate() const {
    return [this] { return Requested(); };
  }

 private:
  std::atomic<int>& flag_;
  mutable std::atomic<bool> latched_{false};
};

class LaneSurface : public ConsoleSurface {
 public:
  // Called after each change of caption or progress with the lane's part of the progress
  // line (GBK); may be empty.
  using ProgressListener = std::function<void(const std::string&)>;
  // Called with each ready row, on the lane's thread.
  using RowListener = std::function<void(const RunRow&)>;

  LaneSurface(std::string id, const RunStop& stop, ProgressListener progress, RowListener rows);

  const std::string& Id() const { return id_; }
  // The lane's stop request: the run's, until the lane has acted on it.
  RunStopRequest Stop();

 protected:
  // "web 搜索中 3/10": the status text is left out, four of them would not fit on a line. The
  // listener is told with the lock released (it takes the run's progress lock).
  void Changed(const Progress& progress, Change change,
               std::unique_lock<std::mutex>& lock) override;
  void RowShown(const RunRow& row) override;

 private:
  const std::string id_;
  const RunStop& stop_;
  const ProgressListener progress_;
  const RowListener rows_;
  std::atomic<bool> actedOnStop_{false};
};

}  // namespace brisca::cli
