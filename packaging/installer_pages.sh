#!/usr/bin/env bash
# Walks through every page of the demo installer and of its uninstaller under Wine, as a user at the
# given display scale meets them, and saves a screenshot of each, for people to look at:
#
#   installer_pages.sh DEMO-SETUP.exe OUT_DIR [SCALE]      SCALE in per cent: 100 (default) or 200
#
# 01 welcome, 02 folder, 03 finish (then "VELTRANO 실행" starts the client), 04 the folder page of a
# second installation into the same folder, 05 the question about the running client on leaving it
# (answered 취소: the run ends with 1), 06-09 the uninstaller's welcome, its question about the
# running client, its confirmation and its last page, which names the folder it kept for a file the
# user added. Needs xdotool.
set -euo pipefail
setup=$(realpath "$1")
out=$(realpath -m "$2")
scale=${3:-100}
here=$(dirname "$(realpath "$0")")
mkdir -p "$out"

check_name="installer pages ($scale %)"
screen_size="$((1280 * scale / 100))x$((900 * scale / 100))"
source "$here/wine_check.sh"
export WINEPREFIX="$work/wine"
diagnose() {
  tail -n 30 "$work/wine.log" 2>/dev/null || true
  pnmtopng "$work/screen.ppm" >"$out/failed.png" 2>/dev/null && echo "-- the screen: $out/failed.png"
}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
export VELTRANO_SIM_FAST=1 VELTRANO_SIM_STATE="Z:$work/state" VELTRANO_SIM_RECORD="Z:$work/received.log"
unset WINEPATH

# The screen has changed from the last shot, shows Wine's desktop rather than black, and then held
# still for a second: the next page is drawn.
turned() {
  drawn && [ "$(pamsumm -mean -brief "$work/screen.ppm" | cut -d. -f1)" -gt 20 ] || return 1
  local changed
  changed=$(pamarith -difference "$work/screen.ppm" "$work/shot.ppm" | ppmtopgm | pgmtopbm -threshold -value 0.01 |
    pamsumm -sum -brief)
  [ "$changed" -ge 100 ] && settled && settled && settled
}

# The screen is as it was at the last look.
held() {
  cp "$work/screen.ppm" "$work/last.ppm" 2>/dev/null || true
  xwdtopnm "$screen/Xvfb_screen0" 2>/dev/null >"$work/screen.ppm" && cmp -s "$work/screen.ppm" "$work/last.ppm"
}

# Waits for the next page and keeps it as the screen the one after must differ from.
look() {
  wait_for 60 turned || fail "no new page: $1"
  cp "$work/screen.ppm" "$work/shot.ppm"
}
shot() {
  look "$1"
  pnmtopng "$work/screen.ppm" >"$out/$1.png"
}

# Ending this prefix's processes whose command line holds $1.
end_all() {
  local p
  for p in $(procs "$1"); do kill "$p" 2>/dev/null || true; done
  wait_for 30 eval '[ -z "$(procs "$1")" ]' || fail "$1 did not end"
}

# Keys go to the window under the pointer: there is no window manager.
press() {
  xdotool mousemove "$((640 * scale / 100))" "$((450 * scale / 100))"
  xdotool key "$@"
}

start_display
timeout 180 wine cmd /c exit </dev/null >"$work/wine.log" 2>&1 || fail "the Wine prefix was not made"
# Windows brings a Hangul font and Wine none: Pretendard stands in for the wizard's and the message
# boxes' fonts. The scale is the one Windows' display settings give.
cp "$here/../assets/fonts/Pretendard-Regular.otf" "$WINEPREFIX/drive_c/windows/Fonts/"
for font in 굴림 Tahoma "MS Shell Dlg" "MS Shell Dlg 2"; do
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" /d Pretendard /f >>"$work/wine.log" 2>&1
done
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$((96 * scale / 100))" /f >>"$work/wine.log" 2>&1
# Windows in a Wine desktop of the screen's size, with title bars and activation as on Windows: with
# no window manager Wine would give a message box no keys at all.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >>"$work/wine.log" 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$screen_size" /f >>"$work/wine.log" 2>&1
wineserver -w
users="$WINEPREFIX/drive_c/users/$(id -un)"
folder="$users/AppData/Local/Programs/VELTRANO"

# Wine's desktop comes with the first program and goes with the last one.
xwdtopnm "$screen/Xvfb_screen0" >"$work/shot.ppm" 2>/dev/null
(wine "$setup" >>"$work/wine.log" 2>&1 &)
shot 01-welcome
press Return
shot 02-folder
press Return
shot 03-finish
press Return
wait_for 90 grep -q '"op": *"latest"' "$work/received.log" 2>/dev/null || fail "the client did not start from the finish page"
look "the client's window"

# Installing again while the client runs: the folder page, then the question on leaving it. Wine's
# message boxes take keys only now and then, so the installer is ended instead of answered.
(wine "$setup" >>"$work/wine.log" 2>&1 &)
look "the welcome page of the second installation"
press Return
shot 04-folder-again
press Return
shot 05-client-running
end_all "$(basename "$setup")"
look "the client alone"

# The uninstaller while the client runs, ended at its question; then again once the client has
# closed, with a file of the user's in the folder.
(wine "$folder/uninstall.exe" >>"$work/wine.log" 2>&1 &)
shot 06-uninstall-welcome
press Return
shot 07-uninstall-confirm
press Return
shot 08-uninstall-client-running
end_all "_?="  # the uninstaller's copy in the temporary folder
look "the client alone"
wine taskkill /im veltrano.exe >>"$work/wine.log" 2>&1 || true
wait_for 30 eval '[ -z "$(procs veltrano.exe)" ]' || fail "the client did not end"
# Wine's desktop goes with its last program: whatever the screen holds now is the one to differ from.
wait_for 30 eval 'held && sleep 0.5 && held' || fail "the screen did not settle after the client"
cp "$work/screen.ppm" "$work/shot.ppm"
echo "my notes" >"$folder/notes.txt"
(wine "$folder/uninstall.exe" >>"$work/wine.log" 2>&1 &)
look "the uninstaller's welcome page"
press Return
look "the uninstaller's confirmation"
press Return
shot 09-uninstall-finish
press Return
echo "installer pages ($scale %): $(ls "$out" | paste -sd' ')"
