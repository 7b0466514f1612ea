#!/bin/sh
# Runs a Windows program under Wine for the build and its tests. Wine's server, and the session's
# services that its first program starts, outlive that program and keep its output open, so CTest
# and Ninja would wait for them: they are started here first, apart from anyone's output, by whichever
# run comes first (the lock keeps a second one from starting its program meanwhile; what is started
# here must not inherit the lock). Once running, this costs nothing.
mkdir -p "$WINEPREFIX"
(
  flock 9
  if wineserver -p 10 </dev/null >/dev/null 2>&1 9>&-; then
    wine cmd /c exit </dev/null >/dev/null 2>&1 9>&-
  fi
) 9>"$WINEPREFIX/.start-lock"
exec wine "$@"
