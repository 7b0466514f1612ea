#!/usr/bin/env bash
# Authenticode-signs a Windows program in place with osslsigncode.
#
#   sign.sh CERTIFICATE.pfx PASSWORD_FILE TIMESTAMP_URL|- FILE
#
# The password is read from its file by osslsigncode, so it never shows on a command line. "-" for
# the time-stamp server signs without a time stamp (offline builds).
set -euo pipefail
pfx=$1 password_file=$2 timestamp=$3 file=$4
stamp=()
[ "$timestamp" != - ] && stamp=(-ts "$timestamp")
signed=$(mktemp "$file.signing.XXXXXX")
trap 'rm -f "$signed"' EXIT
osslsigncode sign -pkcs12 "$pfx" -readpass "$password_file" -h sha256 -n VELTRANO "${stamp[@]}" \
  -in "$file" -out "$signed" >/dev/null
mv -f "$signed" "$file"
trap - EXIT
