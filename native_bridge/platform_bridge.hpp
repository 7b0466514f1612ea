#pragma once

#include "bridge.hpp"
#include "platform.hpp"

#include <memory>

namespace veltrano {

// A WindowsBridge with its defaults on Windows (the search runs now), an OfflineBridge elsewhere.
std::unique_ptr<Bridge> platform_bridge(Platform platform);

}  // namespace veltrano
