// The smallest backend that speaks the protocol: answers every line at once with an empty success.
// Used to time the bridge itself, not a backend.

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

int main() {
    std::string pending;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(0, buffer, sizeof buffer);
        if (n <= 0) return 0;
        pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t newline;
        while ((newline = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, newline);
            pending.erase(0, newline + 1);
            const char* id = std::strstr(line.c_str(), "\"id\":");
            long value = id ? std::strtol(id + 5, nullptr, 10) : 0;
            char reply[128];
            const int len = std::snprintf(reply, sizeof reply, "{\"id\":%ld,\"ok\":true,\"data\":{}}\n", value);
            if (::write(1, reply, static_cast<std::size_t>(len)) != len) return 1;
            if (line.find("\"quit\"") != std::string::npos) return 0;
        }
    }
}
