#pragma once
// The stop request of a run of several sources side by side. A source clears the request it
// acts on; with several sources the first one to act would hide it from the others, so the
// request is latched here once seen, and each source's own request (LaneStop) stays up until
// that source has acted on it.
#include <atomic>

#include "parallel/stop_predicate.h"
#include "providers/run_request.h"

namespace brisca {

class RunStop {
 public:
  explicit RunStop(std::atomic<int>& flag) : flag_(flag) {}
  bool Requested() const;
  // After the run: the request was acted on, as a single source clears it.
  void Clear() const;
  // For the run's helpers (the link checks).
  StopPredicate Predicate() const {
    return [this] { return Requested(); };
  }
  // One source's request: the run's, until `actedOn` (which the caller keeps) is set by that
  // source's acting on it.
  RunStopRequest LaneStop(std::atomic<bool>& actedOn) const;

 private:
  std::atomic<int>& flag_;
  mutable std::atomic<bool> latched_{false};
};

}  // namespace brisca
