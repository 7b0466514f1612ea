#!/usr/bin/env bash
# Runs a test's command in a folder of its own, emptied first: its home, XDG folders, temporary and
# runtime folders and working folder all lie inside it, so that tests running side by side never
# write into one place, and what a test leaves can be read there after it.
#
#   in_scratch.sh DIR COMMAND [ARGUMENTS...]
set -euo pipefail
dir=$(realpath -m "$1")
shift
rm -rf "$dir"
mkdir -p "$dir"/{home/.config,home/.local/share,home/.local/state,home/.cache,runtime,tmp,work}
chmod 700 "$dir/runtime"
export HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" XDG_DATA_HOME="$dir/home/.local/share" \
  XDG_STATE_HOME="$dir/home/.local/state" XDG_CACHE_HOME="$dir/home/.cache" XDG_RUNTIME_DIR="$dir/runtime" \
  TMPDIR="$dir/tmp"
cd "$dir/work"
exec "$@"
