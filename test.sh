#!/usr/bin/env bash
# Builds and runs the whole test suite twice: once as built for release testing, once under
# AddressSanitizer and UndefinedBehaviorSanitizer. Fails if either fails or if no test ran.
cd "$(dirname "$0")"
source scripts/common.sh
install_missing_packages
for preset in ci asan; do
  echo "== $preset =="
  build_preset "$preset"
  ctest --preset "$preset" -j "$(nproc)"
done
