#pragma once
// The bridge of a platform without a native backend: every request fails the same way.

#include "bridge.hpp"

namespace veltrano {

class OfflineBridge final : public Bridge {
public:
    bool available() const override { return false; }
    QCoro::Task<Json> request(std::string operation, std::optional<Json> args = std::nullopt) override;
    QCoro::Task<> close() override;
};

}  // namespace veltrano
