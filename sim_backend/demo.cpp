#include "demo.hpp"

#include "wire.hpp"

namespace sim {

// Placeholder until demo mode lands: answers every request with an empty success.
int run_demo(const DemoOptions&) {
    while (auto line = read_line()) {
        Json request;
        try {
            request = Json::parse(*line);
        } catch (const Json::exception&) {
            continue;
        }
        write_json_line(Json{{"id", request.value("id", Json())}, {"ok", true}, {"data", Json::object()}});
        if (request.value("op", std::string()) == "quit") return 0;
    }
    return 0;
}

}  // namespace sim
