#include "windows_bridge.hpp"

#include "wipe.hpp"

#include "backend_search.hpp"
#include "failures.hpp"
#include "operations.hpp"

#include <QFileInfo>

#include <exception>

namespace veltrano {

namespace {
// Launching is normally a matter of milliseconds; the bound only keeps a wedged start from hanging.
constexpr Seconds kStartBound{10.0};
}  // namespace

WindowsBridge::WindowsBridge(Platform platform, std::optional<QString> executable_path, double timeout_seconds,
                             Timings timings, const SearchPlaces& places)
    : executable(executable_path ? executable_path : find_windows_binary(platform, places)),
      timeout(timeout_seconds),
      platform_(platform),
      timings_(timings) {}

WindowsBridge::~WindowsBridge() = default;

bool WindowsBridge::available() const { return platform_ == Platform::windows && executable.has_value(); }

QCoro::Task<Json> WindowsBridge::request(std::string operation, std::optional<Json> args) {
    if (!available()) throw BridgeUnavailable(texts::not_installed);
    const auto cls = timeout_class_of(operation);
    if (!cls) throw BridgeInvalidArgument(texts::unknown_operation);
    // Arguments that cannot be written fail before any process or id is touched.
    std::string args_text = encode_args(args);
    // They may carry the password: nothing of them outlives the request, however it ends.
    struct Cleared {
        std::optional<Json>& args;
        std::string& text;
        ~Cleared() {
            if (args) wipe(*args);
            wipe(text);
        }
    } cleared{args, args_text};

    auto guard = co_await _lock.lock();
    // A backend that ended after its last answer is replaced, not written to.
    if (_proc) co_await _proc->notice_exit(timings_.exit_notice);
    if (!_proc || _proc->exited()) {
        co_await _start();
    } else if (_proc->drop_unasked_output()) {
        // Output while no request waited: the conversation is out of step, as after a broken
        // exchange, so this request goes to a fresh process.
        co_await _stop();
        co_await _start();
    }

    std::exception_ptr failure;
    try {
        co_return co_await exchange(operation, args_text, read_timeout(*cls, timeout, timings_));
    } catch (const BridgeRejected&) {
        throw;  // the backend answered: the same process serves the next request
    } catch (const BridgeUnavailable&) {
        failure = std::current_exception();
    } catch (...) {
        failure = std::make_exception_ptr(BridgeUnavailable(texts::cannot_communicate));
    }
    // The conversation can no longer be trusted: a late line must never answer a later request.
    co_await _stop();
    std::rethrow_exception(failure);
}

QCoro::Task<Json> WindowsBridge::exchange(std::string_view operation, const std::string& args_text,
                                          Seconds read_bound) {
    const std::int64_t id = ++_sequence;
    QByteArray line = request_line(id, operation, args_text);
    // Whatever is there before the line goes out cannot be its answer (a fresh backend that speaks
    // first included).
    if (_proc->drop_unasked_output()) throw BridgeUnavailable(texts::cannot_communicate);
    if (!co_await _proc->write(std::move(line), timings_.write)) {
        throw BridgeUnavailable(texts::cannot_communicate);
    }
    auto read = co_await _proc->read_line(read_bound);
    using Kind = BackendProcess::ReadResult::Kind;
    switch (read.kind) {
    case Kind::end:
    case Kind::overflow:
        throw BridgeUnavailable(texts::interrupted);
    case Kind::timeout:
    case Kind::io_error:
        throw BridgeUnavailable(texts::cannot_communicate);
    case Kind::line:
        break;
    }
    const Json response =
        decode_line(std::string_view(read.line.constData(), static_cast<std::size_t>(read.line.size())));
    co_return interpret_response(response, id);
}

QCoro::Task<> WindowsBridge::_start() {
    const QFileInfo info(*executable);
    auto proc = make_backend_process();
    const QStringList arguments{QString::fromLatin1("--bridge")};
    const bool started = co_await proc->start(info.absoluteFilePath(), arguments, info.absolutePath(), kStartBound);
    if (!started) throw BridgeUnavailable(texts::start_failed);
    _proc = std::move(proc);
}

QCoro::Task<> WindowsBridge::_stop() {
    std::unique_ptr<BackendProcess> proc = std::move(_proc);
    if (!proc || proc->exited()) co_return;

    bool orderly = true;
    if (proc->input_open()) {
        const std::int64_t id = ++_sequence;
        orderly = co_await proc->write(quit_line(id), timings_.quit_write);
        if (orderly) {
            auto reply = co_await proc->read_line(timings_.quit_reply);
            using Kind = BackendProcess::ReadResult::Kind;
            if (reply.kind == Kind::line) {
                try {
                    decode_line(std::string_view(reply.line.constData(), static_cast<std::size_t>(reply.line.size())));
                } catch (const LineDecodeError&) {
                    orderly = false;
                }
            } else if (reply.kind != Kind::end) {
                orderly = false;
            }
        }
    }
    if (orderly) {
        if (proc->input_open()) proc->close_input();
        if (co_await proc->wait_for_exit(timings_.exit_wait)) {
            last_stop_ = StopKind::orderly;
            co_return;
        }
    }

    last_stop_ = StopKind::orderly;
    if (!proc->exited()) {
        last_stop_ = StopKind::terminated;
        proc->terminate();
        if (!co_await proc->wait_for_exit(timings_.terminate_wait)) {
            last_stop_ = StopKind::killed;
            proc->kill();
            co_await proc->wait_for_exit(std::nullopt);
        }
    }
}

void WindowsBridge::end_now() {
    if (_proc && _proc->running()) _proc->terminate();
}

QCoro::Task<> WindowsBridge::close() {
    auto guard = co_await _lock.lock();
    co_await _stop();
}

}  // namespace veltrano
