#pragma once
// What the controller holds: either the bridge to the backend process or the offline bridge.

#include "json.hpp"

#include <qcoro/qcorotask.h>

#include <optional>
#include <string>

namespace veltrano {

class Bridge {
public:
    virtual ~Bridge() = default;

    virtual bool available() const = 0;

    // The response data, or a BridgeUnavailable, BridgeRejected or BridgeInvalidArgument failure.
    virtual QCoro::Task<Json> request(std::string operation, std::optional<Json> args = std::nullopt) = 0;

    // Ends the backend process if one runs; reports nothing.
    virtual QCoro::Task<> close() = 0;

    // Ends the backend process at once, without the quit line and outside the lock; reports
    // nothing. Only the client-update restart uses it, after its own exchange has ended, so that
    // the backend can install once the client has gone.
    virtual void end_now() {}
};

}  // namespace veltrano
