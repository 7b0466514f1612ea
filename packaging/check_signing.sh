#!/usr/bin/env bash
# Signs as a build with VELTRANO_SIGN_PFX does, with a throwaway certificate, and checks every signed
# file against that certificate: the client, the demo's stand-in and restart helper, both installers,
# and the uninstaller that the signed installer writes (installed silently in a fresh Wine prefix).
#
#   check_signing.sh WINEPREFIX VERSION FILE_VERSION INSTANCE_MUTEX -- PACKAGE_DEFINITIONS...
#
# PACKAGE_DEFINITIONS are make_package.cmake's -D arguments but OUT_DIR and SIGN.
set -euo pipefail
export WINEPREFIX=$(realpath -m "$1")
version=$2 file_version=$3 mutex=$4
shift 5
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d -t veltrano-signing-check.XXXXXX)
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "signing check: $*" >&2
  exit 1
}

# The certificate lives only as long as the check; its password only in a file.
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" -days 2 \
  -subj "/CN=VELTRANO throwaway code signing" -addext "extendedKeyUsage=codeSigning" \
  -addext "keyUsage=digitalSignature" 2>/dev/null
head -c 24 /dev/urandom | base64 >"$work/password"
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -out "$work/cert.pfx" -passout "file:$work/password"
sign="bash $here/sign.sh $work/cert.pfx $work/password -"

name="veltrano-$version-windows-x64"
cmake "$@" -DNAME="$name" -DOUT_DIR="$work/package" "-DSIGN=$sign" -P "$here/make_package.cmake" >/dev/null ||
  fail "the packages were not made"
for flavour in "" -demo; do
  cmake -DSTAGE="$work/package/$name$flavour" -DOUT_FILE="$work/veltrano-$version$flavour-setup.exe" \
    -DVERSION="$version" -DFILE_VERSION="$file_version" -DICON="$here/../app/veltrano.ico" -DNSI="$here/veltrano.nsi" \
    -DINSTANCE_MUTEX="$mutex" -DMAKENSIS=makensis -DWORK_DIR="$work/installer$flavour" -DCOMPRESSOR=zlib \
    "-DSIGN=$sign" -P "$here/make_installer.cmake" >/dev/null || fail "the$flavour installer was not made"
done

# The uninstaller exists only once the installer has written it.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
wine "$work/veltrano-$version-demo-setup.exe" /S "/D=C:\\veltrano" </dev/null >/dev/null 2>&1 ||
  fail "the signed demo installer did not install"

failed=
for file in "$work/package/$name/veltrano.exe" "$work/package/$name-demo/veltrano.exe" \
  "$work/package/$name-demo/VELTRANO.Client.exe" "$work/package/$name-demo/veltrano-demo-restart.exe" \
  "$work/veltrano-$version-setup.exe" "$work/veltrano-$version-demo-setup.exe" \
  "$WINEPREFIX/drive_c/veltrano/uninstall.exe" "$WINEPREFIX/drive_c/veltrano/VELTRANO.Client.exe"; do
  osslsigncode verify -CAfile "$work/cert.pem" -in "$file" >"$work/verify.log" 2>&1 || {
    failed="$failed ${file#"$work"/}"
    tail -n 3 "$work/verify.log" >&2
  }
done
[ -z "$failed" ] || fail "not signed by the certificate:$failed"
# The password never reached a command line.
! grep -rqF "$(cat "$work/password")" "$work/installer" "$work/installer-demo" || fail "the password is in the build's files"
echo "signing check: passed (client, stand-in, restart helper, both installers, uninstaller)"
