/*
 * Latches a nonzero flag for good, so a stop seen once holds for each lane until that lane acts on
 * it.
 */
#include "providers/run_stop.h"

namespace brisca {

bool RunStop::Requested() const {
  if (flag_.load() != 0) latched_.store(true);
  return latched_.load();
}

void RunStop::Clear() const {
  // A stop not yet seen by Requested stays in the flag.
  if (latched_.load()) flag_.store(0);
}

RunStopRequest RunStop::LaneStop(std::atomic<bool>& actedOn) const {
  // Both lambdas hold references: this object and actedOn must outlive the returned request.
  return {[this, &actedOn] { return Requested() && !actedOn.load(); },
          [&actedOn] { actedOn.store(true); }};
}

}  // namespace brisca
