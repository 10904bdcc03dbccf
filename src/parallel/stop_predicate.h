#pragma once
// How a run tells its helpers to stop: a predicate that may be called from any thread, often
// and under the helpers' own locks, so it must be cheap, thread-safe (read an atomic) and never
// call back into the helper that asks. Once true it is expected to stay true.
#include <functional>

namespace brisca {

using StopPredicate = std::function<bool()>;

// An empty predicate counts as "never stop".
inline bool StopNow(const StopPredicate& stop) {
  return stop && stop();
}

}  // namespace brisca
