#!/usr/bin/env bash
# Installs the dependencies, builds the program and runs the whole test suite: a normal build,
# then AddressSanitizer + UndefinedBehaviorSanitizer, then ThreadSanitizer; between them a
# Release build with its quick core tests.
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

# The build a packager makes: Release, where GCC optimises (and warns) differently, with warnings
# as errors so that it stays buildable. The whole suite runs in the other builds; here only the
# fast core tests, enough to show the optimised code at work.
release_build() {
  local dir=build/release
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRISCA_WERROR=ON
  cmake --build "$dir" -j "$jobs"
  for test in text/test_text regex/test_regex http/brisca_http_parts_test export/test_export \
    providers/test_providers cli/test_cli; do
    "$dir/tests/$test" --gtest_brief=1
  done
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan.supp"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"

run_suite normal
release_build
run_suite asan -DBRISCA_SANITIZE="address;undefined" -DBRISCA_BUILD_BENCH=OFF
run_suite tsan -DBRISCA_SANITIZE=thread -DBRISCA_BUILD_BENCH=OFF
if [ -x scripts/fuzz.sh ]; then
  bash scripts/fuzz.sh --smoke
fi
echo "All tests passed."
