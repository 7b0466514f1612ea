#!/usr/bin/env bash
# Builds the client and runs it against the stand-in backend.
cd "$(dirname "$0")"
source scripts/common.sh
install_missing_packages
build_preset ci --target veltrano-bridge sim_backend
# The start-up sequence a client runs, against the stand-in backend found beside the tool.
exec build/ci/bin/veltrano-bridge status settings discover latest
