#!/usr/bin/env bash
# Installs the dependencies, builds the program and runs the whole test suite: a normal build
# (every test, the window's X11 suites included), a Release build of the programs with its quick
# core tests, AddressSanitizer + UndefinedBehaviorSanitizer (every test but the X11 suites),
# ThreadSanitizer (every test that starts a thread, without the X11 suites), then a short run of
# every fuzz target. Every test runs in at least one build; each stage prints its time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)
started=$(date +%s)

stage() {  # name
  echo "== $1 at $(($(date +%s) - started)) s"
}

run_suite() {  # name, ctest arguments (before --), extra cmake arguments...
  local dir="build/$1"; shift
  local ctest_args=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do ctest_args+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRISCA_WERROR=ON "$@"
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 600 "${ctest_args[@]}")
}

# The build a packager makes: Release, where GCC optimises (and warns) differently, with warnings
# as errors so that it stays buildable. The whole suite runs in the other builds; here the two
# programs and the fast core tests, enough to show the optimised code at work.
release_build() {
  local dir=build/release
  local tests=(text/test_text regex/test_regex http/brisca_http_parts_test export/test_export
    providers/test_providers cli/test_cli)
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRISCA_WERROR=ON \
    -DBRISCA_BUILD_BENCH=OFF
  cmake --build "$dir" -j "$jobs" --target brisca brisca-cli "${tests[@]##*/}"
  for test in "${tests[@]}"; do
    "$dir/tests/$test" --gtest_brief=1
  done
}

# The sanitizer builds compile at -O1 with line tables only (-g1): what the sanitizers' own
# documentation suggests, enough for file:line in every report, and about a third less compile
# time than -O2 -g.
sanitizer_flags=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DBRISCA_BUILD_BENCH=OFF
  -DBRISCA_X11_TESTS=OFF)

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan.supp"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"

stage normal
run_suite normal --
stage release
release_build
stage asan
run_suite asan -- -DBRISCA_SANITIZE="address;undefined" "${sanitizer_flags[@]}"
stage tsan
run_suite tsan -LE single_threaded -- -DBRISCA_SANITIZE=thread "${sanitizer_flags[@]}"
if [ -x scripts/fuzz.sh ]; then
  stage fuzz
  bash scripts/fuzz.sh --smoke
fi
stage done
echo "All tests passed."
