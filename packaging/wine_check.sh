# Shared by the checks that run Windows programs under Wine as a user would, in a virtual display of
# their own: the scratch folders, the clean-up that ends the prefix's Wine session and the display,
# failing with what the check saw, waiting for a condition, and the display itself.
#
# Sourced after WINEPREFIX is set, with check_name naming the check (it starts every failure) and a
# function diagnose() that prints what the check saw.

work=$(mktemp -d -t veltrano-check.XXXXXX)
screen=$(mktemp -d -t veltrano-screen.XXXXXX)
xvfb=
fail() {
  echo "$check_name: $*" >&2
  diagnose >&2
  exit 1
}
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work" "$screen"
}
trap cleanup EXIT

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local limit=$1
  shift
  for ((i = 0; i < limit * 10; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# A virtual display whose screen is a file in $screen, as DISPLAY (screen_size: 1280x900 unless set).
start_display() {
  Xvfb -displayfd 3 -screen 0 "${screen_size:-1280x900}x24" -fbdir "$screen" -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb=$!
  wait_for 10 test -s "$work/display" || fail "no virtual display"
  export DISPLAY=":$(cat "$work/display")"
}

# A window is drawn when the screen holds more than a few colours (text is anti-aliased).
drawn() {
  xwdtopnm "$screen/Xvfb_screen0" 2>/dev/null >"$work/screen.ppm" &&
    [ "$(ppmhist -noheader "$work/screen.ppm" | wc -l)" -gt 50 ]
}

# The screen is as at the last look but for a few pixels (a blinking caret): the last paint has come.
settled() {
  cp "$work/screen.ppm" "$work/last.ppm"
  sleep 0.3
  drawn || return 1
  local changed
  changed=$(pamarith -difference "$work/screen.ppm" "$work/last.ppm" | ppmtopgm | pgmtopbm -threshold -value 0.01 |
    pamsumm -sum -brief)
  [ "$changed" -lt 100 ]
}

# Linux ids of this prefix's processes whose command line holds $1.
procs() {
  local environ p
  for environ in $(grep -lzxF "WINEPREFIX=$WINEPREFIX" /proc/[0-9]*/environ 2>/dev/null); do
    p=${environ%/environ}
    { tr '\0' ' ' <"$p/cmdline"; } 2>/dev/null | grep -F -- "$1" >/dev/null && echo "${p#/proc/}"
  done
  return 0
}
