#pragma once
// What the controller holds: either the bridge to the backend process or the offline bridge.

#include "json.hpp"

#include <qcoro/qcorotask.h>

#include <optional>
#include <string>

namespace veltrano {

class BackendProcess;

class Bridge {
public:
    virtual ~Bridge() = default;

    virtual bool available() const = 0;

    // The response data, or a BridgeUnavailable, BridgeRejected or BridgeInvalidArgument failure.
    virtual QCoro::Task<Json> request(std::string operation, std::optional<Json> args = std::nullopt) = 0;

    // Ends the backend process if one runs; reports nothing.
    virtual QCoro::Task<> close() = 0;

    // The running backend process, if any. Only the client-update restart touches it, after its own
    // exchange has ended, to end the process without the lock.
    virtual BackendProcess* process() const { return nullptr; }
};

}  // namespace veltrano
