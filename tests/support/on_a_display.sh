#!/usr/bin/env bash
# Runs a Windows program under Wine in a virtual display (Xvfb), for tests that need a real window.
# The Wine prefix is the run's own and made anew, since a Wine session stays bound to the display it
# started on; its session is ended with the run.
#
#   on_a_display.sh WINEPREFIX PROGRAM [ARGUMENTS...]
set -euo pipefail
export WINEPREFIX=$(realpath -m "$1")
rm -rf "$WINEPREFIX"
mkdir -p "$(dirname "$WINEPREFIX")"  # Wine makes the prefix itself, but not its parents
shift
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

work=$(mktemp -d -t veltrano-display.XXXXXX)
xvfb=
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for ((i = 0; i < 100; i++)); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "no virtual display" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"

wine "$@"
