/*
 * Chooses the bridge at run time from its argument, so both classes are needed in every build.
 */
#include "platform_bridge.hpp"

#include "offline_bridge.hpp"
#include "windows_bridge.hpp"

namespace veltrano {

std::unique_ptr<Bridge> platform_bridge(Platform platform) {
    if (platform == Platform::windows) return std::make_unique<WindowsBridge>(platform);
    return std::make_unique<OfflineBridge>();
}

}  // namespace veltrano
