#include "offline_bridge.hpp"

#include "failures.hpp"
#include "wipe.hpp"

namespace veltrano {

QCoro::Task<Json> OfflineBridge::request(std::string, std::optional<Json> args) {
    // Arguments may carry the password: cleared, as every bridge clears them.
    if (args) wipe(*args);
    throw BridgeUnavailable(texts::offline);
    co_return Json();
}

QCoro::Task<> OfflineBridge::close() { co_return; }

}  // namespace veltrano
