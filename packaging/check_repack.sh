#!/usr/bin/env bash
# Packs the build's programs twice and compares both zips, both installers and the SBOM byte for
# byte. The second time every input is a copy with new file times, listed in another order, in a
# folder of another name, under another umask, time zone and locale, and with SOURCE_DATE_EPOCH
# given where the first took the commit's time. A difference names the file and its first differing
# bytes. The installers are made with zlib here (LZMA in the build): the compressor sees neither
# file times nor order, and zlib takes seconds.
#
#   check_repack.sh WORK_DIR VERSION FILE_VERSION INSTANCE_MUTEX -- PACKAGE_DEFINITIONS... -- SBOM_ARGUMENTS...
#
# PACKAGE_DEFINITIONS are make_package.cmake's -D arguments but NAME, OUT_DIR and SIGN; SBOM_ARGUMENTS
# make_sbom.py's but --package-dir, --installer and --out.
set -euo pipefail
work=$(realpath -m "$1")
version=$2 file_version=$3 mutex=$4
shift 5
definitions=()
while [ "$1" != -- ]; do
  definitions+=("$1")
  shift
done
shift
sbom_arguments=("$@")
name="veltrano-$version-windows-x64"
fail() {
  echo "repack check: $*" >&2
  exit 1
}
value() { printf '%s\n' "${definitions[@]}" | sed -n "s/^-D$1=//p"; }
source_dir=$(value SOURCE_DIR)
python=$(value PYTHON)

# pack OUT_DIR SOURCE_DIR SDK DEFINITIONS...: the zips, the installers and the SBOM, as the build makes them.
pack() {
  local out=$1 src=$2 sdk=$3
  shift 3
  cmake "$@" -DNAME="$name" -DOUT_DIR="$out" -P "$src/packaging/make_package.cmake" >/dev/null ||
    fail "make_package.cmake failed in $out"
  local installers=() flavour
  for flavour in "" -demo; do
    cmake -DSTAGE="$out/$name$flavour" -DOUT_FILE="$out/veltrano-$version$flavour-setup.exe" -DVERSION="$version" \
      -DFILE_VERSION="$file_version" -DICON="$src/app/veltrano.ico" -DNSI="$src/packaging/veltrano.nsi" \
      -DINSTANCE_MUTEX="$mutex" -DMAKENSIS=makensis -DWORK_DIR="$out/installer$flavour" -DCOMPRESSOR=zlib \
      -P "$src/packaging/make_installer.cmake" >/dev/null || fail "make_installer.cmake failed in $out"
    installers+=(--installer "$out/veltrano-$version$flavour-setup.exe=$out/$name$flavour=$out/installer$flavour/installed-files.txt")
  done
  local arguments=("${sbom_arguments[@]}")
  arguments=("${arguments[@]/#"$source_dir/packaging/"/"$src/packaging/"}")
  arguments=("${arguments[@]/#"$(value SDK)"/"$sdk"}")
  "$python" "$src/packaging/make_sbom.py" "${arguments[@]}" --package-dir "$out" "${installers[@]}" \
    --out "$out/veltrano-$version.spdx.json" || fail "make_sbom.py failed in $out"
}

rm -rf "$work"
mkdir -p "$work"
(umask 022 && unset SOURCE_DATE_EPOCH && export TZ=UTC LC_ALL=C &&
  pack "$work/first" "$source_dir" "$(value SDK)" "${definitions[@]}")

# The copies: new times, made in reverse order, in a folder with a blank and Hangul in its name.
other="$work/다른 폴더"
copy() {  # copy SOURCE_ROOT DESTINATION_ROOT RELATIVE_PATHS...
  local from=$1 to=$2 path
  shift 2
  for path in $(printf '%s\n' "$@" | sort -r); do
    mkdir -p "$(dirname "$to/$path")"
    cp "$from/$path" "$to/$path"
  done
}
sdk=$(value SDK)
copy "$sdk" "$other/sdk" .unpacked plugins/platforms/qwindows.dll $(cd "$sdk" && ls bin/*.dll)
copy "$source_dir" "$other/src" app/veltrano.ico assets/fonts/LICENSE.txt assets/icons/LICENSE \
  $(cd "$source_dir" && find packaging -type f)
mkdir -p "$other/bin"
copied=()
for definition in "${definitions[@]}"; do
  case "$definition" in
    -DPROGRAM=* | -DBACKEND=* | -DRESTART_HELPER=* | -DBACKEND_CONFIG=*)
      cp "${definition#*=}" "$other/bin/"
      copied+=("${definition%%=*}=$other/bin/$(basename "${definition#*=}")") ;;
    -DSDK=*) copied+=("-DSDK=$other/sdk") ;;
    -DSOURCE_DIR=*) copied+=("-DSOURCE_DIR=$other/src") ;;
    *) copied+=("$definition") ;;
  esac
done
touch -d '2001-02-03 04:05:06' "$other/bin/"*
epoch=$(git -C "$source_dir" log -1 --format=%ct)
(umask 077 && export SOURCE_DATE_EPOCH="$epoch" TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 &&
  pack "$other/package" "$other/src" "$other/sdk" "${copied[@]}")

differing=
for file in "$name.zip" "$name-demo.zip" "veltrano-$version-setup.exe" "veltrano-$version-demo-setup.exe" \
  "veltrano-$version.spdx.json"; do
  a="$work/first/$file" b="$other/package/$file"
  [ -f "$a" ] && [ -f "$b" ] || fail "$file was not made"
  cmp -s "$a" "$b" && continue
  differing="$differing $file"
  echo "-- $file differs in $(cmp -l "$a" "$b" 2>/dev/null | wc -l) bytes (sizes $(stat -c %s "$a") and $(stat -c %s "$b")); the first, as offset and octal bytes:" >&2
  cmp -l "$a" "$b" 2>/dev/null | head -n 8 >&2 || true
  case "$file" in
    *.zip) "$python" - "$a" "$b" >&2 <<'EOF' || true
import sys, zipfile
first, second = (zipfile.ZipFile(path).infolist() for path in sys.argv[1:3])
if [i.filename for i in first] != [i.filename for i in second]:
    print("   the entries differ in their order or names")
fields = lambda i: (i.date_time, oct(i.external_attr >> 16), i.CRC, i.extra)
second = {i.filename: fields(i) for i in second}
for info in first:
    if second.get(info.filename) != fields(info):
        print(f"   {info.filename}: time, mode, CRC, extra {fields(info)} and {second.get(info.filename)}")
EOF
      ;;
  esac
done
[ -z "$differing" ] || fail "packed twice, these differ:$differing (diffoscope names what is in the bytes)"
echo "repack check: passed (both zips, both installers and the SBOM byte for byte the same)"
