#!/bin/sh
# Runs a Windows program under Wine for the build and its tests. Wine's server, and the session's
# services that its first program starts, outlive that program and keep its output open, so CTest
# and Ninja would wait for them: they are started here first, apart from anyone's output, by whichever
# run comes first (the lock keeps a second one from starting its program meanwhile; what is started
# here must not inherit the lock).
#
# The same goes for the desktop process that the first program using windows starts: it stays a
# second after its last program has ended, holding that program's output open, so every test would
# cost a second more. It is started here too whenever this prefix has none. Once running, this costs
# next to nothing.
mkdir -p "$WINEPREFIX"

desktop_running() {
  for pid in $(pgrep -f 'explorer.exe /desktop'); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && return 0
  done
  return 1
}

(
  flock 9
  if wineserver -p 10 </dev/null >/dev/null 2>&1 9>&-; then
    wine cmd /c exit </dev/null >/dev/null 2>&1 9>&-
  fi
  desktop_running || wine rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1 9>&-
) 9>"$WINEPREFIX/.start-lock"
exec wine "$@"
