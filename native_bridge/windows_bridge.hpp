#pragma once
// The bridge to the backend executable: one long-lived child process, one exchange at a time.

#include "async_lock.hpp"
#include "backend_process.hpp"
#include "backend_search.hpp"
#include "bridge.hpp"
#include "platform.hpp"
#include "timings.hpp"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace veltrano {

class WindowsBridge final : public Bridge {
public:
    // Without an executable the search runs now, in `places`; a path handed in is used as it is,
    // untested.
    explicit WindowsBridge(Platform platform, std::optional<QString> executable_path = std::nullopt,
                           double timeout_seconds = kDefaultTimeoutSeconds, Timings timings = {},
                           const SearchPlaces& places = SearchPlaces::current());
    ~WindowsBridge() override;

    bool available() const override;
    QCoro::Task<Json> request(std::string operation, std::optional<Json> args = std::nullopt) override;
    QCoro::Task<> close() override;
    void end_now() override;

    // The running backend process, if any (for tests and diagnostics).
    BackendProcess* process() const { return _proc.get(); }

    const std::optional<QString> executable;
    const Seconds timeout;

    // How the last stop ended a running process (for tests and diagnostics).
    enum class StopKind { none, orderly, terminated, killed };
    StopKind last_stop() const { return last_stop_; }
    // The last id handed out.
    std::int64_t sequence() const { return _sequence; }

private:
    QCoro::Task<> _start();
    QCoro::Task<> _stop();
    QCoro::Task<Json> exchange(std::string_view operation, const std::string& args_text, Seconds read_bound);

    const Platform platform_;
    const Timings timings_;
    AsyncLock _lock;
    std::unique_ptr<BackendProcess> _proc;
    std::int64_t _sequence = 0;
    StopKind last_stop_ = StopKind::none;
};

}  // namespace veltrano
