#!/usr/bin/env bash
# Installs the dependencies, builds the program and runs the whole test suite: a normal build,
# then AddressSanitizer + UndefinedBehaviorSanitizer, then ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)

run_suite() {  # name, extra cmake arguments...
  local dir="build/$1"; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRISCA_WERROR=ON "$@"
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 600)
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan.supp"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"

run_suite normal
run_suite asan -DBRISCA_SANITIZE="address;undefined" -DBRISCA_BUILD_BENCH=OFF
run_suite tsan -DBRISCA_SANITIZE=thread -DBRISCA_BUILD_BENCH=OFF
if [ -x scripts/fuzz.sh ]; then
  bash scripts/fuzz.sh --smoke
fi
echo "All tests passed."
