#!/usr/bin/env bash
# Builds and runs the whole test suite three times: as built for release testing, under
# AddressSanitizer and UndefinedBehaviorSanitizer, and cross-built for Windows with the tests and the
# demo package run under Wine (the SDK, Qt 6.8 LTS, comes from ../shared/windows-qt6.8). Fails if any fails or if no
# test ran.
cd "$(dirname "$0")"
source scripts/common.sh
install_missing_packages "${VELTRANO_WINDOWS_PACKAGES[@]}"
for preset in ci asan windows; do
  echo "== $preset =="
  build_preset "$preset"
  ctest --preset "$preset" -j "$(nproc)"
done
