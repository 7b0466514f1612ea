#pragma once
// Every bound the bridge puts on a wait, in one value so that tests can shrink them.

#include <chrono>

namespace veltrano {

using Seconds = std::chrono::duration<double>;

struct Timings {
    Seconds write{3.0};            // writing and flushing a request line
    Seconds long_floor{1800.0};    // patch, downgrade, client-update
    Seconds medium_floor{60.0};    // login, latest, logout, previous, client-latest, client-restart
    Seconds quit_write{2.0};       // orderly stop: writing the quit line
    Seconds quit_reply{4.0};       // orderly stop: the reply to the quit line
    Seconds exit_wait{8.0};        // orderly stop: the process ending after the quit line
    Seconds terminate_wait{2.0};   // forced stop: the process ending after terminate
    Seconds exit_notice{0.5};      // output ended between requests: the exit that comes with it
};

inline constexpr double kDefaultTimeoutSeconds = 12.0;

}  // namespace veltrano
