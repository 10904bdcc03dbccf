#pragma once
// The run options of a run one request at a time, in the order of a plain loop: for the
// tests that pin down the order of a run's requests.
#include "providers/run_context.h"

namespace brisca::testkit {

inline RunOptions OneAtATime() {
  RunOptions options;
  options.parallel = 1;
  return options;
}

}  // namespace brisca::testkit
