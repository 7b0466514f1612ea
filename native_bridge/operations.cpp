/*
 * Finds an operation's timeout class by exact name and turns a class into a wait, where a floor
 * can lengthen the given timeout but never shorten it.
 */
#include "operations.hpp"

#include <algorithm>

namespace veltrano {

std::optional<TimeoutClass> timeout_class_of(std::string_view operation) {
    for (const auto& op : kOperations) {
        if (op.name == operation) return op.timeout_class;
    }
    return std::nullopt;
}

Seconds read_timeout(TimeoutClass cls, Seconds timeout, const Timings& timings) {
    switch (cls) {
    case TimeoutClass::longer:
        return std::max(timeout, timings.long_floor);
    case TimeoutClass::medium:
        // With the default floor, 12 seconds become 60, while 90 stay 90.
        return std::max(timeout, timings.medium_floor);
    case TimeoutClass::plain:
        break;
    }
    return timeout;
}

}  // namespace veltrano
