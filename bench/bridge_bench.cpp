// The bridge's cost over a raw pipe, and the cost of reading a large response.
//
//   status_round_trip / raw_pipe_ping_pong   should stay within 4x
//   decode_1mib_response, decode_1mib_string should stay under 10 ms

#include "native_bridge/line_codec.hpp"
#include "native_bridge/windows_bridge.hpp"
#include "tests/support/async.hpp"

#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

// POSIX leaves this declaration to the program; posix_spawn gets it so that the child inherits the
// environment.
extern char** environ;

namespace {

// Found beside the benchmark's own executable; applicationDirPath() needs the QCoreApplication
// that main makes first.
QString minimal_backend() { return QDir(QCoreApplication::applicationDirPath()).filePath("minimal-backend"); }

// The timing loop sits inside one coroutine, so each reply is awaited before the next request goes
// out and one await covers the whole run. Both arguments are references and must outlive the task.
QCoro::Task<> request_while_running(veltrano::WindowsBridge& bridge, benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(co_await bridge.request("status"));
}

void status_round_trip(benchmark::State& state) {
    veltrano::WindowsBridge bridge(veltrano::Platform::windows, minimal_backend());
    veltrano::testing::await(bridge.request("status"));  // start the process outside the timing
    veltrano::testing::await(request_while_running(bridge, state));
    veltrano::testing::await(bridge.close());
}
BENCHMARK(status_round_trip)->Unit(benchmark::kMicrosecond);

// The same bytes over plain pipes with blocking reads: the floor the bridge is measured against.
void raw_pipe_ping_pong(benchmark::State& state) {
    int to_child[2];
    int from_child[2];
    if (::pipe(to_child) != 0 || ::pipe(from_child) != 0) {
        state.SkipWithError("pipe");
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
    // Without this the child would keep a write end of its own standard input open, never read end
    // of file, and leave waitpid below waiting for ever.
    posix_spawn_file_actions_addclose(&actions, to_child[1]);
    posix_spawn_file_actions_addclose(&actions, from_child[0]);
    const std::string path = minimal_backend().toStdString();
    char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("--bridge"), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ) != 0) {
        state.SkipWithError("spawn");
        return;
    }
    ::close(to_child[0]);
    ::close(from_child[1]);
    long id = 0;
    char buffer[4096];
    for (auto _ : state) {
        // The first request is 33 bytes with its newline, and the child answers it with 29.
        const std::string line = "{\"id\":" + std::to_string(++id) + ",\"op\":\"status\",\"args\":{}}\n";
        if (::write(to_child[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) break;
        std::string reply;
        // A read may return part of a line, so pieces are gathered until the newline. With one
        // request in flight, nothing can follow it.
        while (reply.find('\n') == std::string::npos) {
            const ssize_t n = ::read(from_child[0], buffer, sizeof buffer);
            if (n <= 0) break;
            reply.append(buffer, static_cast<std::size_t>(n));
        }
        benchmark::DoNotOptimize(reply);
    }
    ::close(to_child[1]);
    ::close(from_child[0]);
    ::waitpid(pid, nullptr, 0);
    posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(raw_pipe_ping_pong)->Unit(benchmark::kMicrosecond);

// Reads one response line the way the bridge does: split from the stream, decoded, its data taken.
void read_response(benchmark::State& state, const std::string& line) {
    for (auto _ : state) {
        // A new buffer each time, so that every iteration pays for splitting the line. The line
        // must end in a newline, since the item taken is used without a check.
        veltrano::LineBuffer buffer;
        buffer.append(line);
        auto item = buffer.take();
        const auto& bytes = item->bytes;
        // The view borrows the item's bytes, so the item has to live through the decoding. The 1
        // matches the id written into both benchmark lines.
        auto data = veltrano::interpret_response(
            veltrano::decode_line(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))), 1);
        benchmark::DoNotOptimize(data);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(line.size()));
}

void decode_1mib_response(benchmark::State& state) {
    std::string line = "{\"id\":1,\"ok\":true,\"data\":{\"games\":[";
    // An entry takes 50 bytes plus its number's digits, at most 60, and the closing text 6. The
    // last entry starts at least 201 bytes below the limit, so the line ends at least 135 below
    // it.
    for (int i = 0; line.size() < veltrano::kMaxLineBytes - 200; ++i) {
        line += "{\"name\":\"Tacticool\",\"path\":\"C:/Games/Tacticool/" + std::to_string(i) + "\"},";
    }
    // The empty object takes up the comma left by the last entry; JSON allows none before the
    // bracket.
    line += "{}]}}\n";
    read_response(state, line);
}
BENCHMARK(decode_1mib_response)->Unit(benchmark::kMillisecond);

// One text filling the line, a log with escapes and Hangul: the cost is all in the string.
void decode_1mib_string(benchmark::State& state) {
    std::string line = "{\"id\":1,\"ok\":true,\"data\":{\"log\":\"";
    while (line.size() < veltrano::kMaxLineBytes - 100) {
        // Escaped twice, for C++ and for JSON: each pass adds 73 bytes to the line, which decode
        // to 67 because six two-byte escapes become one byte each. With the 4 closing bytes the
        // line stays at least 24 below the limit.
        line += "2024-05-01 12:00:00\\tlauncher: checking \\\"C:\\\\Games\\\\Tacticool\\\" \xED\x99\x95\xEC\x9D\xB8\\n";
    }
    line += "\"}}\n";
    read_response(state, line);
}
BENCHMARK(decode_1mib_string)->Unit(benchmark::kMillisecond);

// One flat object with 100,001 different keys, about 1.48 MB of text, so a decoder whose cost per
// key grows with the object shows it here. It goes straight to decode_line, past the line buffer.
void decode_100k_keys(benchmark::State& state) {
    std::string line = "{\"id\":1,\"ok\":true,\"data\":{";
    for (int i = 0; i < 100000; ++i) line += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    line += "\"end\":0}}\n";
    for (auto _ : state) benchmark::DoNotOptimize(veltrano::decode_line(line));
}
BENCHMARK(decode_100k_keys)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
