#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each one.
#   scripts/fuzz.sh --smoke        every target for a few seconds (part of the test command)
#   scripts/fuzz.sh SECONDS [NAME] every target (or one) for SECONDS; corpora kept in build/fuzz-corpus
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
only=${2:-}
[ "$seconds" = "--smoke" ] && seconds=5
dir=build/fuzz
# -O1 with line tables: libFuzzer's usual flags, enough for file:line in a crash report.
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DBRISCA_BUILD_FUZZ=ON -DBRISCA_SANITIZE="address;undefined" -DBRISCA_BUILD_GUI=OFF \
  -DBRISCA_BUILD_TESTS=OFF -DBRISCA_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)"
for bin in "$dir"/fuzz/fuzz_*; do
  name=$(basename "$bin")
  [ -n "$only" ] && [ "$name" != "$only" ] && continue
  corpus=build/fuzz-corpus/$name
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  echo "== $name ($seconds s)"
  log="$dir/$name.log"
  if ! "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz target $name failed" >&2
    exit 1
  fi
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)' "$log" || true
done
