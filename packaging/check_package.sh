#!/usr/bin/env bash
# Runs the demo package as a user would: unpacked alone into an empty folder, veltrano.exe started
# under Wine in a virtual display with nothing else on Wine's path. Passes when the client starts the
# backend beside itself and runs the start-up sequence, draws its window, ends on a close of the window
# only after the backend was asked to quit, leaves no process behind, and loaded every DLL it ships.
#
#   check_package.sh DEMO.zip WINEPREFIX [SCREENSHOT.png]
#
# The prefix is the check's own and made anew on every run: its Wine session is bound to this run's
# display, it is ended when the check ends, and a prefix left half-made by an earlier run that was
# cut off cannot spoil this one. A failure prints what the client and its processes were doing.
set -euo pipefail
zip=$(realpath "$1")
export WINEPREFIX=$(realpath -m "$2")
shot=${3:-}

check_name="package check"
source "$(dirname "$(realpath "$0")")/wine_check.sh"
marker=$(basename "$work")  # in the command line of every process started from the package

# Processes started from the unpacked folder, the client's and the backend's.
ours() {
  local p cmd
  for p in /proc/[0-9]*; do
    { cmd=$(tr '\0' ' ' <"$p/cmdline"); } 2>/dev/null || continue
    case "$cmd" in *"$marker"*) echo "${p#/proc/} $cmd" ;; esac
  done
}

# What the client printed besides the DLLs it loaded, and what runs in this prefix.
diagnose() {
  [ -f "$work/client.log" ] || return 0
  [ -n "${client:-}" ] && ! kill -0 "$client" 2>/dev/null && echo "-- the client has ended"
  echo "-- the client's output, less its DLL loads (last 40 lines):"
  grep -v ':loaddll:' "$work/client.log" | tail -n 40
  echo "-- processes of this prefix:"
  local p
  for p in /proc/[0-9]*; do
    { tr '\0' '\n' <"$p/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
    echo "${p#/proc/} $({ cut -d' ' -f3 "$p/stat"; tr '\0' ' ' <"$p/cmdline"; } 2>/dev/null | paste -sd' ')"
  done
}

cmake -E chdir "$work" cmake -E tar xf "$zip"
folder=$(find "$work" -mindepth 1 -maxdepth 1 -type d)
[ -f "$folder/veltrano.exe" ] || fail "the package holds no veltrano.exe"

start_display

unset WINEPATH
export WINEDEBUG=+loaddll WINEDLLOVERRIDES="mscoree,mshtml="
export VELTRANO_SIM_FAST=1 VELTRANO_SIM_STATE="Z:$work/state" VELTRANO_SIM_RECORD="Z:$work/received.log"
wineserver -k 2>/dev/null || true  # a session left from an earlier run would draw on its old display
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
# Made first, bounded, so that a failure says which of the two did not come.
timeout 180 wine cmd /c exit </dev/null >"$work/client.log" 2>&1 || fail "the Wine prefix was not made"
(cd "$folder" && exec wine veltrano.exe) >>"$work/client.log" 2>&1 &
client=$!

started() { grep -q '"op":"latest"' "$work/received.log" 2>/dev/null; }
wait_for 90 started || fail "no start-up sequence: $(cat "$work/received.log" 2>/dev/null)"
grep -q 'VELTRANO.Client.exe --bridge' <(ours) || fail "the backend beside the client is not running"

wait_for 30 drawn || fail "the window was not drawn"
sleep 1  # the last notice after the start-up sequence
xwdtopnm "$screen/Xvfb_screen0" 2>/dev/null | pnmtopng >"$work/screen.png"
[ -n "$shot" ] && cp "$work/screen.png" "$shot"

# A close of the window, as the window manager sends it.
wine taskkill /im veltrano.exe >/dev/null 2>&1 || true
wait_for 30 eval '! kill -0 $client 2>/dev/null' || fail "the client did not end after its window was closed"
last=$(tail -n 1 "$work/received.log")
[ "$last" = '{"id": 5, "op": "quit", "args": {}}' ] || fail "the backend was not asked to quit: $(cat "$work/received.log")"
wait_for 10 eval '[ -z "$(ours)" ]' || fail "processes were left behind: $(ours)"

# Every DLL in the package was loaded from the package.
missing=
while IFS= read -r dll; do
  name=$(basename "$dll")
  grep -iF "\\\\$name\" at" "$work/client.log" | grep -qF "$marker" || missing="$missing $name"
done < <(find "$folder" -iname '*.dll')
[ -z "$missing" ] || fail "the package ships DLLs that were never loaded:$missing"

echo "package check: passed (start-up sequence, window drawn, quit line on close, nothing left, every DLL loaded)"
