/*
 * Plays a scripted backend: it loads a JSON scenario, applies the start-up behaviour, then serves
 * standard input one line at a time. The loop picks a step for each request and perform acts it
 * out: first the delay, then the output, then what follows, such as closing output or exiting.
 * Quit requests are handled in the loop itself and use up no step. All output goes through the one
 * stdout stream and is flushed in order, so the client sees it in script order.
 */
#include "scenario.hpp"

#include "host.hpp"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace sim {

namespace {

// The search resumes behind the inserted text, so a replacement that itself contains `from` is not
// expanded again. `from` must not be empty.
std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Takes two digits per byte, so "efbb" gives the bytes EF and BB; an odd last digit is dropped.
std::string from_hex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

void flood_stderr() {
    // Detached because the loop never ends; the thread lasts as long as the process and floods
    // while requests are served.
    std::thread([] {
        const std::string chunk(4096, 'e');
        for (;;) {
            // Pauses only when nothing could be written, so a closed stderr does not become a busy
            // loop.
            if (std::fwrite(chunk.data(), 1, chunk.size(), stderr) == 0) sleep_ms(1);
        }
    }).detach();
}

void stream_bytes(long long count, bool newline) {
    const std::string chunk(64 * 1024, 'x');
    while (count > 0) {
        // Sends at most one chunk per turn: 100000 bytes go out as 65536 and then 34464.
        const auto n = static_cast<std::size_t>(std::min<long long>(count, static_cast<long long>(chunk.size())));
        // A short write means that the output no longer takes data; the rest and the newline are
        // given up.
        if (std::fwrite(chunk.data(), 1, n, stdout) != n) return;
        count -= static_cast<long long>(n);
    }
    if (newline) std::fputc('\n', stdout);
    std::fflush(stdout);
}

[[noreturn]] void hang() {
    for (;;) sleep_ms(1000);
}


// Acts out one step for request `id`. Returns false when the process should stop reading.
bool perform(const Json& step, const std::string& id_text, const Json& facts, int& exit_code) {
    // Comes first, so the delay also holds back a report, a stream, an exit or a hang.
    sleep_ms(step.value("delay_ms", 0LL));

    if (step.value("report", false)) {
        write_json_line(Json{{"id", Json::parse(id_text.empty() ? "null" : id_text)}, {"ok", true}, {"data", facts}});
    }
    // The answer and any unasked output go out in one write, so the unasked part is there before
    // the client could send its next request.
    std::string out;
    if (step.contains("respond")) {
        Json response = Json::object();
        const Json& given = step["respond"];
        // Put in before the given fields, so "id" leads the line. An "id" in the script wins, even
        // when it differs from the request's.
        if (!step.value("omit_id", false) && !(given.is_object() && given.contains("id"))) {
            response["id"] = Json::parse(id_text.empty() ? "null" : id_text);
        }
        if (given.is_object()) {
            for (auto it = given.begin(); it != given.end(); ++it) response[it.key()] = it.value();
        } else {
            // A scripted array, string or number has no place for an id and is written as it is.
            response = given;
        }
        std::string line = response.dump(-1, ' ', false, Json::error_handler_t::replace);
        const auto wanted = step.value("line_bytes", 0LL);
        // The newline counts towards the total: a 40-byte line with 100 wanted gets 59 blanks. A
        // line already long enough is never cut.
        if (wanted > 0 && static_cast<long long>(line.size()) + 1 < wanted) {
            line.append(static_cast<std::size_t>(wanted - static_cast<long long>(line.size()) - 1), ' ');
        }
        out += line + "\n";
    }
    // The id is inserted as JSON text, so a string id keeps its quotes.
    if (step.contains("raw")) out += replace_all(step["raw"].get<std::string>(), "%ID%", id_text);
    if (step.contains("raw_hex")) out += from_hex(step["raw_hex"].get<std::string>());
    if (step.contains("extra")) {
        const Json id = Json::parse(id_text.empty() ? "null" : id_text);
        // Request 7 makes %NEXT_ID% 8; an id that is not an integer gives null.
        const std::string next_id = id.is_number_integer() ? std::to_string(id.get<long long>() + 1) : "null";
        out += replace_all(replace_all(step["extra"].get<std::string>(), "%ID%", id_text), "%NEXT_ID%", next_id);
    }
    if (!out.empty()) write_raw(out);
    if (step.contains("stream")) {
        const Json& s = step["stream"];
        stream_bytes(s.value("bytes", 0LL), s.value("newline", false));
    }

    const std::string then = step.value("then", std::string("continue"));
    // Happens after the output above, so the answer still reaches the client; reading then goes
    // on.
    if (then == "close_stdout") close_standard_output();
    if (then == "exit") {
        exit_code = step.value("exit_code", 0);
        return false;
    }
    if (then == "hang") hang();
    return true;
}

}  // namespace

int run_scenario(const std::string& path, const std::string& record_path, const Json& facts) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::cerr << "scenario: cannot open " << path << "\n";
        return 3;
    }
    std::stringstream text;
    text << file.rdbuf();
    const Json scenario = Json::parse(text.str());

    // Set before on_start is acted on, so a backend hanging from the start ignores the signal too.
    if (scenario.value("ignore_terminate", false)) std::signal(SIGTERM, SIG_IGN);
    if (scenario.value("stderr_flood", false)) flood_stderr();
    const std::string on_start = scenario.value("on_start", std::string());
    if (on_start == "hang") hang();
    if (on_start == "close_stdin") {
        close_standard_input();
        hang();
    }

    std::ofstream record;
    // Appends, so one record file collects the requests of several backend runs.
    if (!record_path.empty()) record.open(record_path, std::ios::binary | std::ios::app);

    const Json quit = scenario.value("quit", Json::object());
    std::size_t next_step = 0;
    int exit_code = 0;
    while (auto line = read_line()) {
        if (record.is_open()) {
            record << *line;
            // Flushed per line, so the record is complete even if the process is killed while
            // acting out the step.
            record.flush();
        }
        Json request;
        try {
            request = Json::parse(*line);
        } catch (const Json::exception&) {
            request = Json::object();
        }
        // The id's JSON text doubles as the by_id key: id 3 matches "3".
        const std::string id_text = request.contains("id") ? request["id"].dump() : std::string();

        if (request.value("op", std::string()) == "quit") {
            if (quit.contains("reply_raw")) write_raw(quit["reply_raw"].get<std::string>());
            else if (quit.value("reply", true)) write_json_line(Json{{"id", request["id"]}, {"ok", true}});
            if (quit.value("exit", true)) {
                sleep_ms(quit.value("exit_delay_ms", 0LL));
                return 0;
            }
            continue;
        }

        Json step = Json{{"respond", Json{{"ok", true}, {"data", Json::object()}}}};
        const Json by_id = scenario.value("by_id", Json::object());
        const Json steps = scenario.value("steps", Json::array());
        // A by_id match leaves next_step alone: with steps A and B and C for id 2, requests 1, 2
        // and 3 get A, C and B.
        if (by_id.contains(id_text)) step = by_id[id_text];
        else if (next_step < steps.size()) step = steps[next_step++];
        else if (scenario.contains("default")) step = scenario["default"];

        if (!perform(step, id_text, facts, exit_code)) return exit_code;
    }
    return exit_code;
}

}  // namespace sim
