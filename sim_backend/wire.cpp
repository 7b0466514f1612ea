/*
 * Moves the JSON lines over C stdio: requests are read byte by byte up to the newline, and both
 * writers end in write_raw, whose flush lets a waiting client see an answer at once.
 */
#include "wire.hpp"

#include <chrono>
#include <cstdio>
#include <thread>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace sim {

void init_binary_io() {
#ifdef _WIN32
    // Text mode would turn "\n" into "\r\n" and break exact byte counts.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

std::optional<std::string> read_line() {
    std::string line;
    int c;
    while ((c = std::fgetc(stdin)) != EOF) {
        line.push_back(static_cast<char>(c));
        if (c == '\n') return line;
    }
    // A last line without a newline is still delivered.
    if (line.empty()) return std::nullopt;
    return line;
}

void write_raw(std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

void write_json_line(const Json& value) {
    write_raw(value.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n");
}

void sleep_ms(long long ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace sim
