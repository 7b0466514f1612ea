#!/bin/sh
# Runs a Windows program under Wine for the build and its tests. The Wine server is started first,
# apart from the program's output: started by wine itself it would inherit that output and hold it
# open for seconds after the program ended, and CTest waits for that. Once running, this is a no-op.
wineserver -p 10 </dev/null >/dev/null 2>&1
exec wine "$@"
