#!/usr/bin/env bash
# Runs a test on a private X server, so it gets real window-system events:
#   run_on_xvfb.sh WIDTHxHEIGHT [VAR=VALUE ...] PROGRAM [ARGS...]
# Xvfb picks a free display number itself (-displayfd) and is ended with the test. The
# VAR=VALUE words go into the program's environment (a scale factor, say).
set -euo pipefail
size="$1"
shift
dir="$(mktemp -d)"
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -rf "$dir"' EXIT
Xvfb -displayfd 5 -screen 0 "${size}x24" -nolisten tcp -noreset 5>"$dir/display" 2>"$dir/log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$dir/display" ] && break
  if ! kill -0 "$xvfb" 2>/dev/null; then
    cat "$dir/log" >&2
    exit 1
  fi
  sleep 0.1
done
display="$(head -n1 "$dir/display")"
# Under LeakSanitizer: the run's own suppressions and those of the xcb platform, in one file.
if [ -n "${LSAN_OPTIONS:-}${ASAN_OPTIONS:-}" ]; then
  given="$(sed -n 's/.*suppressions=\([^: ]*\).*/\1/p' <<<"${LSAN_OPTIONS:-}")"
  cat ${given:+"$given"} "$(dirname "$0")/x11_lsan.supp" >"$dir/lsan.supp"
  export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$dir/lsan.supp"
fi
[ -n "$display" ] || { echo "Xvfb gave no display" >&2; cat "$dir/log" >&2; exit 1; }
# Under ThreadSanitizer: the tests start xdotool with QProcess, a fork from a process with
# threads that is followed at once by exec, which the runtime otherwise refuses.
if [ -n "${TSAN_OPTIONS:-}" ]; then
  export TSAN_OPTIONS="$TSAN_OPTIONS die_after_fork=0"
fi
env DISPLAY=":$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$dir" "$@"
