#include "offline_bridge.hpp"

#include "failures.hpp"

namespace veltrano {

QCoro::Task<Json> OfflineBridge::request(std::string, std::optional<Json>) {
    throw BridgeUnavailable(texts::offline);
    co_return Json();
}

QCoro::Task<> OfflineBridge::close() { co_return; }

}  // namespace veltrano
