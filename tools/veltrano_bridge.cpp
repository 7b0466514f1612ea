// veltrano-bridge: a terminal client of the bridge, for backend developers and for checking the
// bridge from outside.
//
//   veltrano-bridge [--exe PATH] [--timeout SECONDS] OP [ARGS] [OP [ARGS]] ...
//
// ARGS is a JSON object text with the arguments of the operation before it. Each request prints one
// compact JSON line; the exit status is 0 when every request was attempted, 2 for a malformed
// command line.

#include "native_bridge/failures.hpp"
#include "native_bridge/json.hpp"
#include "native_bridge/line_codec.hpp"
#include "native_bridge/windows_bridge.hpp"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif
#include <vector>

namespace {

using veltrano::Json;

// One request in command-line order. An unset args means no object followed the operation, which
// differs from an empty {} given by the user.
struct Call {
    std::string operation;
    std::optional<Json> args;
};

struct CommandLine {
    std::optional<QString> executable;
    double timeout = veltrano::kDefaultTimeoutSeconds;
    std::vector<Call> calls;
};

constexpr const char* kUsage = "usage: veltrano-bridge [--exe PATH] [--timeout SECONDS] OP [ARGS] [OP [ARGS]] ...\n";

// Options come first; the first word without a leading "--" ends them, and the second loop goes on
// from the same index. Returns nullopt for malformed input, including a line without an operation.
// For example, `a {"x":1} b` yields two calls, a with its object and b with unset args.
std::optional<CommandLine> parse(const QStringList& words) {
    CommandLine line;
    qsizetype i = 1;
    for (; i < words.size(); ++i) {
        const QString& word = words[i];
        // When --exe is the last word, the bounds test fails and the word falls through to the
        // "--" branch, which rejects it.
        if (word == QStringLiteral("--exe") && i + 1 < words.size()) {
            line.executable = words[++i];
        } else if (word == QStringLiteral("--timeout") && i + 1 < words.size()) {
            bool ok = false;
            line.timeout = words[++i].toDouble(&ok);
            // The negated comparison also rejects NaN, for which `timeout <= 0` would be false.
            if (!ok || !(line.timeout > 0)) return std::nullopt;
        } else if (word.startsWith(QStringLiteral("--"))) {
            return std::nullopt;
        } else {
            break;
        }
    }
    for (; i < words.size(); ++i) {
        const QString& word = words[i];
        if (word.startsWith(u'{')) {
            // Arguments need an operation before them, and each operation takes at most one
            // object.
            if (line.calls.empty() || line.calls.back().args) return std::nullopt;
            try {
                Json args = veltrano::decode_line(word.toStdString());
                if (!args.is_object()) return std::nullopt;
                line.calls.back().args = std::move(args);
            } catch (const veltrano::LineDecodeError&) {
                return std::nullopt;
            }
        } else {
            line.calls.push_back(Call{word.toStdString(), std::nullopt});
        }
    }
    if (line.calls.empty()) return std::nullopt;
    return line;
}

void print(const Json& line) {
    // The replace handler substitutes invalid UTF-8 where the default one would throw; indent -1
    // keeps the output on one line.
    const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Flushed per line so that a reader on a pipe gets each result before the next request ends.
    std::fflush(stdout);
}

Json failure_line(const std::string& op, const char* kind, const char* text) {
    return Json{{"op", op}, {"ok", false}, {"kind", kind}, {"text", text}};
}

// Takes the command line by value so that the coroutine frame owns it: `call` refers into it
// across every suspension. Requests run one after another, so output follows command-line order,
// and a bridge failure caught here becomes a line without stopping the rest.
QCoro::Task<> run(CommandLine line) {
    veltrano::WindowsBridge bridge(veltrano::Platform::windows, line.executable, line.timeout);
    for (const Call& call : line.calls) {
        try {
            Json data = co_await bridge.request(call.operation, call.args);
            print(Json{{"op", call.operation}, {"ok", true}, {"data", std::move(data)}});
        } catch (const veltrano::BridgeUnavailable& e) {
            print(failure_line(call.operation, "unavailable", e.what()));
        } catch (const veltrano::BridgeRejected& e) {
            print(failure_line(call.operation, "rejected", e.what()));
        } catch (const veltrano::BridgeInvalidArgument& e) {
            print(failure_line(call.operation, "invalid", e.what()));
        } catch (const veltrano::BridgeWrongType& e) {
            // Shares the kind "invalid" with the handler above; only the text tells the two apart.
            print(failure_line(call.operation, "invalid", e.what()));
        }
    }
    co_await bridge.close();
    QCoreApplication::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
#ifdef _WIN32
    // JSON lines end in "\n" alone, as on every other platform.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    auto line = parse(QCoreApplication::arguments());
    if (!line) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Deferred until the event loop runs, because QCoreApplication::exit has no effect before
    // exec().
    QTimer::singleShot(0, [line = std::move(*line)]() mutable { run(std::move(line)); });
    return QCoreApplication::exec();
}
