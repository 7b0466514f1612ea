#!/usr/bin/env bash
# Builds the client and runs it against the stand-in backend (the demo launcher finds it beside
# itself). Without a display it runs the client's start-up sequence in the terminal instead.
cd "$(dirname "$0")"
source scripts/common.sh
install_missing_packages
build_preset ci --target veltrano-demo veltrano-bridge sim_backend
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/ci/bin/veltrano-demo
fi
echo "No display: running the client's start-up sequence against the stand-in backend instead." >&2
exec build/ci/bin/veltrano-bridge status settings discover latest
