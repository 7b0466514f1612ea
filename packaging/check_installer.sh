#!/usr/bin/env bash
# Runs the installers under Wine as a user would meet them, each scenario in a Wine prefix made anew
# for it and a virtual display of its own:
#
#   check_installer.sh PACKAGE_DIR VERSION INSTANCE_MUTEX WINEPREFIX SCENARIO
#
# user     the demo installer run silently into the default folder: the entry, its values and the
#          Start-menu shortcut; the client started from the shortcut runs the start-up sequence
#          against the stand-in beside it and draws its window; a second start hands over and ends
#          with 0 while no second backend starts; the demo's restart runs the staged installer and
#          brings the client back; the silent installer waits for the open client and finishes once
#          its window is closed, after the client's quit line; the installed stand-in, with no
#          folder named, keeps a remembered sign-in for its next start in %LOCALAPPDATA%\VELTRANO\demo;
#          the silent uninstaller removes what was installed, keeps a file the user added and
#          leaves the demo's state.
# bound    the silent installer with the client left open ends with 3 after its bound, having
#          changed no file; the wizard asks to close the client on leaving its folder page.
# upgrade  an earlier version with one file more, installed with /D= into a folder with Hangul and
#          blanks, is upgraded there: the file goes, DisplayVersion follows; a file that cannot be
#          written ends the installer with 4 and installing the same version again repairs; the
#          client runs from there; the uninstaller leaves no folder behind; the wizard's welcome and
#          folder pages are drawn in Korean (their screenshots land in the working folder; the folder
#          page's header is compared with wizard-header.png).
set -euo pipefail
package_dir=$(realpath "$1")
version=$2
mutex=$3
export WINEPREFIX=$(realpath -m "$4")
scenario=$5
shots=$PWD
here=$(dirname "$(realpath "$0")")
setup="$package_dir/veltrano-$version-demo-setup.exe"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\VELTRANO'

check_name="installer check ($scenario)"
source "$here/wine_check.sh"

count() { procs "$1" | wc -l; }
gone() {
  local p
  for p in "$@"; do [ ! -e "/proc/$p" ] || return 1; done
}

diagnose() {
  echo "-- what the backend received:"
  cat "$received" 2>/dev/null || true
  echo "-- Wine's output (last 30 lines):"
  tail -n 30 "$work/wine.log" 2>/dev/null || true
  echo "-- processes of this prefix:"
  local p
  for p in $(procs ''); do
    echo "$p $({ tr '\0' ' ' <"/proc/$p/cmdline"; } 2>/dev/null)"
  done
}

# Runs a Windows program and prints its exit status (the program's own, as Wine passes it on).
status_of() {
  local rc=0
  wine "$@" </dev/null >>"$work/wine.log" 2>&1 || rc=$?
  echo "$rc"
}

# An installer with /D=FOLDER: NSIS takes the folder unquoted and last, blanks and all, as a user
# types it; cmd passes the line on as it stands.
status_into() {
  local program=$1 folder=$2
  shift 2
  status_of cmd /c "Z:${program//\//\\} $* /D=$folder"
}

new_prefix() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  timeout 180 wine cmd /c exit </dev/null >>"$work/wine.log" 2>&1 || fail "the Wine prefix was not made"
  users="$WINEPREFIX/drive_c/users/$(id -un)"
  start_menu="$users/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
  default_folder="$users/AppData/Local/Programs/VELTRANO"
}

# The entry's values, one "name=value" a line (numbers in decimal). Exported as a file, since the
# console would lose the Hangul of a folder.
entry() {
  rm -f "$work/entry.reg"
  wine reg export "$key" "Z:${work//\//\\}\\entry.reg" /y >/dev/null 2>&1 || return 0
  iconv -f UTF-16 -t UTF-8 "$work/entry.reg" | tr -d '\r' | sed -n 's/^"\([A-Za-z]*\)"=\(.*\)$/\1=\2/p' |
    while IFS='=' read -r name value; do
      case "$value" in
        dword:*) echo "$name=$((16#${value#dword:}))" ;;
        *) value=${value#\"} value=${value%\"} value=${value//\\\\/\\} && echo "$name=${value//\\\"/\"}" ;;
      esac
    done | sort
}
entry_value() { entry | sed -n "s/^$1=//p"; }

# The listed files of an installation in $1, one a line.
listed() { tr -d '\r' <"$1/installed-files.txt" | tr '\\' '/'; }

# Every installed file with the moment its contents last changed.
changes() { find "$1" -type f -printf '%C@ %P\n' | sort -k2; }

# The shortcut names the installed client: its path is stored in UTF-16 too, at any byte offset.
shortcut_names() {
  local lnk="$start_menu/VELTRANO.lnk"
  [ -f "$lnk" ] || return 1
  # iconv -c tells of the bytes it dropped by its status.
  { iconv -c -f UTF-16LE -t UTF-8 "$lnk" || true; tail -c +2 "$lnk" | iconv -c -f UTF-16LE -t UTF-8 || true; } 2>/dev/null |
    grep -aF "$1" >/dev/null
}

# Windows brings a Hangul font and Wine none: the prefix gets Pretendard for the wizard's 굴림.
hangul_font() {
  cp "$here/../assets/fonts/Pretendard-Regular.otf" "$WINEPREFIX/drive_c/windows/Fonts/"
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 굴림 /d Pretendard /f >>"$work/wine.log" 2>&1
}

# 다음 on the wizard's page: Enter, to the window under the pointer (there is no window manager).
next_page() { xdotool mousemove 640 450 key Return; }

# The folder page's header (title, subtitle and the shield, centred on the screen) is the one drawn
# with Hangul, pixel by pixel within a tolerance: boxes or blanks instead of Hangul differ by far more.
differing=
on_folder_page() {
  drawn || return 1
  pamcut -left 350 -top 265 -width 579 -height 61 "$work/screen.ppm" >"$work/header.ppm"
  differing=$(pngtopnm "$here/wizard-header.png" | pamarith -difference - "$work/header.ppm" | ppmtopgm |
    pgmtopbm -threshold -value 0.25 | pamsumm -sum -brief)
  [ "$differing" -lt 350 ]
}

# The screen differs from the one in $1 in more than a few lines of text.
differs_from() {
  drawn || return 1
  [ "$(pamarith -difference "$work/screen.ppm" "$1" | ppmtopgm | pgmtopbm -threshold -value 0.01 |
    pamsumm -sum -brief)" -gt 2000 ]
}

# What the backends started by the client received, one line each.
received="$work/received.log"
export VELTRANO_SIM_FAST=1 VELTRANO_SIM_STATE="Z:$work/state" VELTRANO_SIM_RECORD="Z:$received"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
unset WINEPATH

startups() {
  local n
  n=$(grep -c '"op": *"latest"' "$received" 2>/dev/null) || true
  echo "${n:-0}"
}

# The installed stand-in alone, with the demo's own state folder: the request lines $@, then the end
# of its input. Prints its answers.
demo_backend() {
  printf '%s\n' "$@" | env -u VELTRANO_SIM_STATE -u VELTRANO_SIM_RECORD wine "$default_folder/VELTRANO.Client.exe" --bridge 2>>"$work/wine.log"
}

# Starts the client, from the Start-menu shortcut as a user would or from the program file $1, and
# waits for its start-up sequence against the stand-in and its drawn window.
start_client() {
  local before
  before=$(startups)
  if [ $# -eq 0 ]; then
    (cd "$work" && wine start /unix "$start_menu/VELTRANO.lnk") >>"$work/wine.log" 2>&1
  else
    (cd "$work" && exec wine "$1") >>"$work/wine.log" 2>&1 &
  fi
  wait_for 90 eval '[ "$(startups)" -gt "$before" ]' || fail "no start-up sequence from the shortcut"
  [ "$(count 'VELTRANO.Client.exe --bridge')" -eq 1 ] || fail "not one backend beside the client"
  rm -f "$screen/Xvfb_screen0.ppm"
  wait_for 30 drawn || fail "the window was not drawn"
}

# A close of the window, as the window manager sends it; the client ends after its quit line.
close_client() {
  local clients
  clients=$(procs veltrano.exe)
  wine taskkill /im veltrano.exe >>"$work/wine.log" 2>&1 || true
  # shellcheck disable=SC2086
  wait_for 30 gone $clients ||
    fail "the client did not end after its window was closed"
  [ "$(tail -n 1 "$received" | sed 's/"id": [0-9]*/"id": N/')" = '{"id": N, "op": "quit", "args": {}}' ] ||
    fail "the backend was not asked to quit"
}

# The entry as the installer writes it for $1 (a Windows folder) and version $2.
check_entry() {
  local folder=$1 version=$2
  local expected
  expected=$(
    cat <<EOF | sort
DisplayIcon=$folder\\veltrano.exe,0
DisplayName=VELTRANO
DisplayVersion=$version
EstimatedSize=SIZE
InstallLocation=$folder
NoModify=1
NoRepair=1
Publisher=VELTRANO
QuietUninstallString="$folder\\uninstall.exe" /S
UninstallString="$folder\\uninstall.exe"
EOF
  )
  local actual
  actual=$(entry | sed 's/^EstimatedSize=[0-9]*$/EstimatedSize=SIZE/')
  [ "$actual" = "$expected" ] || fail "the entry differs:"$'\n'"$(diff <(echo "$expected") <(echo "$actual"))"
  [ "$(entry_value EstimatedSize)" -gt 10000 ] || fail "EstimatedSize is too small: $(entry_value EstimatedSize)"
}

# Every listed file is there.
check_installed() {
  local unix_folder=$1 missing=
  while IFS= read -r file; do
    [ -f "$unix_folder/$file" ] || missing="$missing $file"
  done < <(listed "$unix_folder")
  [ -z "$missing" ] || fail "listed but not installed:$missing"
  [ -f "$unix_folder/VELTRANO.Client.exe" ] && [ -f "$unix_folder/veltrano-sim.json" ] || fail "the demo's stand-in is missing"
}

check_uninstalled() {
  local unix_folder=$1
  shift
  local left
  left=$(cd "$unix_folder" 2>/dev/null && find . -type f | sort | paste -sd' ') || true
  [ "$left" = "$*" ] || fail "after the uninstaller the folder holds: ${left:-nothing} (expected: ${*:-nothing})"
  [ -n "$*" ] || [ ! -e "$unix_folder" ] || fail "the empty folder was left"
  [ -z "$(entry)" ] || fail "the entry is still there"
  [ ! -e "$start_menu/VELTRANO.lnk" ] || fail "the shortcut is still there"
}

# The NSIS uninstaller runs from a copy in the temporary folder and its first process ends at
# once, so what it leaves is waited for.
uninstall() {
  local unix_folder=$1 windows_folder=$2
  [ "$(status_of "$windows_folder\\uninstall.exe" /S)" = 0 ] || fail "the silent uninstaller did not start"
  wait_for 60 eval '[ ! -e "$unix_folder/uninstall.exe" ] && [ -z "$(entry)" ] && [ "$(count Un_)" -eq 0 ]' ||
    fail "the silent uninstaller did not finish"
}

scenario_user() {
  start_display
  new_prefix
  local folder='C:\users\'"$(id -un)"'\AppData\Local\Programs\VELTRANO'
  [ "$(status_of "$setup" /S)" = 0 ] || fail "the silent installation failed"
  check_installed "$default_folder"
  check_entry "$folder" "$version"
  shortcut_names "$folder\\veltrano.exe" || fail "the shortcut does not name $folder\\veltrano.exe"
  [ ! -e "$users/Desktop/VELTRANO.lnk" ] || fail "a desktop shortcut nobody asked for"

  start_client

  # A second start hands over and ends; the first window stays, no second backend starts. Its bound
  # is one no busy machine reaches: with many Wine sessions at once a start alone takes seconds.
  local second
  second=$(timeout 120 wine "$default_folder/veltrano.exe" </dev/null 2>>"$work/wine.log"; echo $?)
  [ "$second" = 0 ] || fail "the second start ended with $second"
  [ "$(count 'VELTRANO.Client.exe --bridge')" -eq 1 ] || fail "a second backend started"
  [ "$(count veltrano.exe)" -eq 1 ] || fail "not one client after the second start"
  [ "$(startups)" -eq 1 ] || fail "a second start-up sequence ran"

  # The demo's whole update: a demo installer beside the stand-in is staged and the restart asked
  # for with the client's process id, as the client asks; then the window closes, as the client
  # closes it after that answer. The installer runs into the folder and the client comes back.
  cp "$setup" "$default_folder/veltrano-update-setup.exe"
  local client_pid answers
  client_pid=$(wine winedbg --command "info process" 2>/dev/null | tr -d '\r' |
    sed -n "s/^[ =]*\([0-9a-f]\{8\}\) .*'veltrano.exe'.*/\1/p" | head -n 1)
  [ -n "$client_pid" ] || fail "no Windows process id for the client"
  # What the restarted client's backend receives is recorded apart: that client has the
  # environment of this stand-in, through the restart.
  answers=$(printf '%s\n' '{"id":1,"op":"client-update","args":{"confirmed":true}}' \
    "{\"id\":2,\"op\":\"client-restart\",\"args\":{\"confirmed\":true,\"parent_pid\":$((16#$client_pid))}}" \
    '{"id":3,"op":"quit","args":{}}' |
    VELTRANO_SIM_RECORD="Z:$work/restarted.log" wine "$default_folder/VELTRANO.Client.exe" --bridge 2>>"$work/wine.log")
  grep -F '"restarting":true' <<<"$answers" >/dev/null || fail "the restart is not under way: $answers"
  touch "$work/restart-asked"
  close_client
  received="$work/restarted.log"
  wait_for 60 eval '[ "$(startups)" -eq 1 ]' || fail "the client did not come back after the restart"
  rm -f "$screen/Xvfb_screen0.ppm"
  wait_for 30 drawn || fail "the restarted client drew no window"
  [ "$(count 'VELTRANO.Client.exe --bridge')" -eq 1 ] || fail "not one backend beside the restarted client"
  [ "$default_folder/veltrano.exe" -nt "$work/restart-asked" ] || [ -n "$(find "$default_folder/veltrano.exe" -cnewer "$work/restart-asked")" ] ||
    fail "the staged installer did not install"
  rm "$default_folder/veltrano-update-setup.exe"

  # The silent installer waits for the open client and changes nothing meanwhile.
  changes "$default_folder" >"$work/before"
  local installer_rc="$work/installer.rc"
  (status_of "$setup" /S >"$installer_rc") &
  # Waiting means polling the client's mutex, for which NSIS unpacks its System plug-in.
  wait_for 60 eval 'compgen -G "$users/Temp/ns*.tmp/System.dll" >/dev/null' ||
    fail "the silent installer did not reach its wait"
  [ ! -s "$installer_rc" ] || fail "the silent installer ended with $(cat "$installer_rc") while the client ran"
  changes "$default_folder" | cmp -s - "$work/before" || fail "files changed while the client ran"
  close_client
  wait_for 60 test -s "$installer_rc" || fail "the silent installer did not finish after the client ended"
  [ "$(cat "$installer_rc")" = 0 ] || fail "the silent installer ended with $(cat "$installer_rc")"
  local early
  early=$(cd "$default_folder" && find . -type f ! -cnewer "$received" | tr '\n' ' ')
  [ -z "$early" ] || fail "replaced before the client's quit line: $early"

  # With no folder named, the demo keeps its state in the user's own: a sign-in with "remember"
  # outlasts its backend, and the uninstaller leaves it there.
  local demo_state="$users/AppData/Local/VELTRANO/demo" account
  account=$(tr -d '\n' <"$default_folder/veltrano-sim.json" |
    sed 's/.*"identity": *\("[^"]*"\).*"password": *\("[^"]*"\).*/"identity":\1,"password":\2/')
  answers=$(demo_backend "{\"id\":1,\"op\":\"login\",\"args\":{$account,\"remember\":true}}")
  grep -F '"ok":true' <<<"$answers" >/dev/null || fail "the demo's sign-in failed: $answers"
  answers=$(demo_backend '{"id":1,"op":"status","args":{}}')
  grep -F '"authorized":true' <<<"$answers" >/dev/null || fail "the remembered sign-in did not outlast its backend: $answers"
  [ -f "$demo_state/state.json" ] || fail "the demo's state is not in %LOCALAPPDATA%\\VELTRANO\\demo"

  # Uninstalled silently: what the installer put there goes, a file of the user's stays.
  echo "my notes" >"$default_folder/notes.txt"
  uninstall "$default_folder" "$folder"
  check_uninstalled "$default_folder" ./notes.txt
  [ -f "$demo_state/state.json" ] || fail "the uninstaller removed the demo's state"
}

scenario_bound() {
  start_display
  new_prefix
  [ "$(status_of "$setup" /S)" = 0 ] || fail "the silent installation failed"
  start_client
  changes "$default_folder" >"$work/before"
  local began=$SECONDS
  local rc
  rc=$(status_of "$setup" /S)
  local took=$((SECONDS - began))
  [ "$rc" = 3 ] || fail "the silent installer ended with $rc beside the open client"
  [ "$took" -ge 59 ] || fail "the silent installer gave up after $took s"
  changes "$default_folder" | cmp -s - "$work/before" || fail "files changed although the client ran"
  [ "$(count veltrano.exe)" -eq 1 ] || fail "the client did not stay"

  # With a window, 설치 on the folder page asks to close the client there, before the progress page
  # and before any file is touched: a box over the folder page, and no file changed.
  hangul_font
  drawn && cp "$work/screen.ppm" "$work/client.ppm"
  (wine "$setup" >>"$work/wine.log" 2>&1 &)
  wait_for 60 eval 'differs_from "$work/client.ppm" && settled' || fail "the wizard was not drawn"
  next_page
  wait_for 30 eval 'on_folder_page && settled' || fail "no folder page ($differing pixels differ from its header)"
  cp "$work/screen.ppm" "$work/folder.ppm"
  next_page
  asked() { differs_from "$work/folder.ppm" && settled && on_folder_page; }
  wait_for 10 asked || fail "no question over the folder page while the client runs"
  changes "$default_folder" | cmp -s - "$work/before" || fail "files changed before the question was answered"
  wine taskkill /f /im "veltrano-$version-demo-setup.exe" >>"$work/wine.log" 2>&1 || true
  close_client
}

scenario_upgrade() {
  start_display
  new_prefix
  local folder='C:\게임 도구\VELTRANO'
  local unix_folder="$WINEPREFIX/drive_c/게임 도구/VELTRANO"

  # An earlier version with one file more, made by the same script.
  echo "only in the earlier version" >"$work/obsolete.txt"
  cmake -DSTAGE="$package_dir/veltrano-$version-windows-x64-demo" -DOUT_FILE="$work/earlier-setup.exe" \
    -DVERSION=0.1.7 -DFILE_VERSION=0.1.7.0 -DICON="$here/../app/veltrano.ico" -DNSI="$here/veltrano.nsi" \
    -DINSTANCE_MUTEX="$mutex" -DMAKENSIS=makensis -DWORK_DIR="$work/earlier" \
    -DEXTRA_FILE="$work/obsolete.txt" -DCOMPRESSOR=zlib -P "$here/make_installer.cmake" >/dev/null ||
    fail "the earlier installer was not made"
  [ "$(status_into "$work/earlier-setup.exe" "$folder" /S)" = 0 ] || fail "the earlier version did not install"
  [ -f "$unix_folder/obsolete.txt" ] && [ "$(entry_value DisplayVersion)" = 0.1.7 ] || fail "the earlier version is not in place"

  [ "$(status_into "$setup" "$folder" /S)" = 0 ] || fail "the upgrade failed"
  [ ! -e "$unix_folder/obsolete.txt" ] || fail "the upgrade left the file that the new version no longer ships"
  check_installed "$unix_folder"
  check_entry "$folder" "$version"
  shortcut_names "$folder\\veltrano.exe" || fail "the shortcut does not name $folder\\veltrano.exe"

  # A file that cannot be written ends the installer with its code; the same version again repairs.
  rm "$unix_folder/demo-readme.txt"
  mkdir -p "$unix_folder/demo-readme.txt/in-the-way"
  local rc
  rc=$(status_into "$setup" "$folder" /S)
  [ "$rc" = 4 ] || fail "the installer ended with $rc on a file it could not write"
  rm -r "$unix_folder/demo-readme.txt"
  [ "$(status_into "$setup" "$folder" /S)" = 0 ] && [ -f "$unix_folder/demo-readme.txt" ] || fail "installing again did not repair"

  # Wine resolves a shortcut by the path's ANSI form, which cannot hold Hangul: started directly.
  start_client "$unix_folder/veltrano.exe"
  close_client
  uninstall "$unix_folder" "$folder"
  check_uninstalled "$unix_folder"

  # The wizard's first page, then its folder page, in Korean.
  hangul_font
  (wine "$setup" >>"$work/wine.log" 2>&1 &)
  wait_for 60 drawn || fail "the wizard was not drawn"
  wait_for 10 settled || fail "the wizard did not settle"
  pnmtopng "$work/screen.ppm" >"$shots/veltrano-$version-demo-setup.png"
  next_page
  wait_for 30 on_folder_page || fail "the folder page's header differs from $here/wizard-header.png in $differing pixels"
  pnmtopng "$work/screen.ppm" >"$shots/veltrano-$version-demo-setup-folder.png"
  wine taskkill /im "veltrano-$version-demo-setup.exe" >>"$work/wine.log" 2>&1 || true
}

"scenario_$scenario"
echo "installer check ($scenario): passed"
