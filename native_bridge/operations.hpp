#pragma once
// The bridge's operation set and how long each operation may take to answer.

#include "timings.hpp"

#include <array>
#include <optional>
#include <string_view>

namespace veltrano {

enum class TimeoutClass { plain, medium, longer };

struct Operation {
    std::string_view name;
    TimeoutClass timeout_class;
};

inline constexpr std::array<Operation, 14> kOperations{{
    {"status", TimeoutClass::plain},
    {"login", TimeoutClass::medium},
    {"logout", TimeoutClass::medium},
    {"discover", TimeoutClass::plain},
    {"latest", TimeoutClass::medium},
    {"patch", TimeoutClass::longer},
    {"previous", TimeoutClass::medium},
    {"downgrade", TimeoutClass::longer},
    {"settings", TimeoutClass::plain},
    {"set-auto", TimeoutClass::plain},
    {"client-latest", TimeoutClass::medium},
    {"client-update", TimeoutClass::longer},
    {"client-restart", TimeoutClass::medium},
    {"quit", TimeoutClass::plain},
}};

// The class of a known operation; nothing for a name outside the set.
std::optional<TimeoutClass> timeout_class_of(std::string_view operation);

// How long the response to `operation` may take, given the bridge's plain `timeout`.
Seconds read_timeout(TimeoutClass cls, Seconds timeout, const Timings& timings);

}  // namespace veltrano
