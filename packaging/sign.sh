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
# osslsigncode writes only a file that is not there yet.
scratch=$(mktemp -d "$(dirname "$file")/.signing.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
osslsigncode sign -pkcs12 "$pfx" -readpass "$password_file" -h sha256 -n VELTRANO "${stamp[@]}" \
  -in "$file" -out "$scratch/signed" >/dev/null
mv -f "$scratch/signed" "$file"
