#!/usr/bin/env bash
# Runs a command in a private D-Bus session with the accessibility bus started, so that Qt
# programs it starts publish their widgets over AT-SPI and pyatspi scripts can read them:
#   run_with_atspi.sh COMMAND [ARGS...]
# Run it on an X server (run_on_xvfb.sh): the bus launcher and Qt's bridge need a display.
set -euo pipefail
if [ -z "${BRISCA_ATSPI_INNER:-}" ]; then
  export BRISCA_ATSPI_INNER=1
  exec dbus-run-session -- "$0" "$@"
fi
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && launcher="$candidate" && break
done
[ -n "$launcher" ] || { echo "at-spi-bus-launcher not found" >&2; exit 1; }
"$launcher" --launch-immediately &
bus=$!
trap 'kill "$bus" 2>/dev/null || true; wait "$bus" 2>/dev/null || true' EXIT
# Qt publishes its widgets only when asked: always, here.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
"$@"
