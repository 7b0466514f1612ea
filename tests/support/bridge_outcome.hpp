#pragma once
// A bridge request's end as a plain value, so tests can compare it.

#include "native_bridge/bridge.hpp"
#include "native_bridge/failures.hpp"
#include "native_bridge/line_codec.hpp"
#include "tests/support/async.hpp"

#include <string>

namespace veltrano::testing {

struct Outcome {
    std::string kind;  // ok, unavailable, rejected, invalid
    std::string text;
    Json data;
};

inline Outcome call(Bridge& bridge, std::string operation, std::optional<Json> args = std::nullopt) {
    try {
        return {"ok", "", await(bridge.request(std::move(operation), std::move(args)))};
    } catch (const BridgeUnavailable& e) {
        return {"unavailable", e.what(), {}};
    } catch (const BridgeRejected& e) {
        return {"rejected", e.what(), {}};
    } catch (const BridgeInvalidArgument& e) {
        return {"invalid", e.what(), {}};
    } catch (const BridgeWrongType& e) {
        return {"invalid", e.what(), {}};
    }
}

}  // namespace veltrano::testing
