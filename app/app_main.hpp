#pragma once

#include "native_bridge/platform.hpp"

namespace veltrano {

// Opens the window and runs the client on `platform` until the window has closed.
int run_client(int argc, char** argv, Platform platform);

}  // namespace veltrano
