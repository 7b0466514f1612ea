#!/usr/bin/env bash
# Builds the Windows packages of one commit twice, from two clones in differently named folders, the
# second under another time zone, locale and umask with every source file's time moved, and compares
# the outputs byte for byte: both zips, both installers, the SBOM and every file staged in the
# packages. Where they differ it names the file and the first differing bytes, and diffoscope's
# report of the difference is left in the work folder. Takes two builds' time (on two cores, about
# 20 minutes: the programs and packages only, without tests and benchmarks).
#
#   scripts/check-reproducible.sh [COMMIT]        (default: HEAD; uncommitted changes are not built)
#
# VELTRANO_REPRODUCIBLE_KEEP=1 keeps the work folder (its path is printed).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/scripts/common.sh"
install_missing_packages "${VELTRANO_WINDOWS_PACKAGES[@]}" diffoscope-minimal
commit=$(git -C "$repo" rev-parse --verify "${1:-HEAD}^{commit}")
# The clones lie outside the repository's parent, so they take the SDK from here.
export VELTRANO_WINSDK_DIR=${VELTRANO_WINSDK_DIR:-$(bash "$repo/../shared/windows-qt6.8/sdk.sh")}
work=$(mktemp -d -t veltrano-reproducible.XXXXXX)
keep=${VELTRANO_REPRODUCIBLE_KEEP:-}
trap '[ -n "$keep" ] || rm -rf "$work"' EXIT
echo "work folder: $work"

# build FOLDER [TIME]: a clone of the commit, its files' times set to TIME if given, built with the
# windows preset; its packages land in FOLDER/build/windows/package.
build() {
  local folder=$1
  git clone --quiet --no-hardlinks "$repo" "$folder"
  git -C "$folder" -c advice.detachedHead=false checkout --quiet "$commit"
  [ -z "${2:-}" ] || find "$folder" -path "$folder/.git" -prune -o -exec touch -h -d "$2" {} +
  (cd "$folder" && cmake --preset windows >"$folder.configure.log" 2>&1 &&
    nice -n 10 cmake --build --preset windows -j 2 --target windows-sbom >"$folder.build.log" 2>&1) ||
    { tail -n 30 "$folder.build.log" "$folder.configure.log" 2>/dev/null; echo "the build in $folder failed" >&2; exit 1; }
}

echo "first build: $(date -u +%FT%TZ)"
(umask 022 && export TZ=UTC LC_ALL=C && build "$work/veltrano")
echo "second build: $(date -u +%FT%TZ)"
(umask 077 && export TZ=Asia/Seoul LC_ALL=C.UTF-8 && build "$work/elsewhere/another-name" '2001-02-03 04:05:06')

a="$work/veltrano/build/windows/package"
b="$work/elsewhere/another-name/build/windows/package"
differing=0
while IFS= read -r file; do
  if [ ! -f "$b/$file" ]; then
    echo "only in the first build: $file"
    differing=1
  elif ! cmp -s "$a/$file" "$b/$file"; then
    differing=1
    echo "DIFFERS: $file ($(cmp -l "$a/$file" "$b/$file" 2>/dev/null | wc -l) bytes; the first, as offset and octal bytes:)"
    cmp -l "$a/$file" "$b/$file" 2>/dev/null | head -n 5 || true
    report="$work/diffoscope-$(echo "$file" | tr / _).txt"
    diffoscope --text "$report" "$a/$file" "$b/$file" >/dev/null 2>&1 || true
    echo "  diffoscope: $report"
    head -n 40 "$report" 2>/dev/null | sed 's/^/  /' || true
  fi
done < <(cd "$a" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$(cd "$a" && find . -type f | wc -l)" = "$(cd "$b" && find . -type f | wc -l)" ] || {
  echo "the two builds made different sets of files"
  differing=1
}

echo "commit $commit, SHA-256 of the first build's packages:"
(cd "$a" && sha256sum -- *.zip *.exe *.spdx.json)
if [ "$differing" != 0 ]; then
  keep=1
  echo "NOT reproducible: see above (work folder kept: $work)"
  exit 1
fi
echo "reproducible: both builds gave the same bytes in every file above and in the staged folders"
