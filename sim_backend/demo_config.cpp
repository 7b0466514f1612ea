/*
 * Builds the demo's configuration in layers. It starts from the defaults in DemoConfig, overlays
 * the values of the right type from a JSON file, and lets an environment variable zero the delays
 * last. The finished object is returned by value, and delay_ms answers lookups on it by operation
 * name.
 */
#include "demo_config.hpp"

#include "demo_files.hpp"
#include "wire.hpp"

#include <QFileInfo>
#include <QtGlobal>

#include <algorithm>
#include <iostream>

namespace sim {

namespace {

// A missing key or a value that is not a string leaves `into` as it was, which is how a default
// survives.
void take_text(const Json& from, const char* key, std::string& into) {
    if (from.contains(key) && from[key].is_string()) into = from[key].get<std::string>();
}

// Through double so that a huge or fractional number cannot overflow; capped at ten minutes.
long long to_delay(const Json& value) {
    // Clamping comes before the cast, so -5 gives 0, 150.9 gives 150 and 1e300 gives 600000.
    return static_cast<long long>(std::clamp(value.get<double>(), 0.0, 600000.0));
}

}  // namespace

// The map's transparent comparator lets find take the string_view without building a std::string.
long long DemoConfig::delay_ms(std::string_view op) const {
    const auto it = delays_ms.find(op);
    return it == delays_ms.end() ? 0 : it->second;
}

DemoConfig load_demo_config(const std::string& path) {
    DemoConfig config;
    const QString file = QString::fromStdString(path);
    if (!path.empty() && QFileInfo::exists(file)) {
        const auto json = read_json_file(file);
        if (json && json->is_object()) {
            take_text(*json, "identity", config.identity);
            take_text(*json, "password", config.password);
            take_text(*json, "latest_version", config.latest_version);
            take_text(*json, "previous_version", config.previous_version);
            take_text(*json, "game_version", config.game_version);
            take_text(*json, "client_version", config.client_version);
            take_text(*json, "client_latest_version", config.client_latest_version);
            take_text(*json, "client_installer", config.client_installer);
            const Json delays = json->value("delays_ms", Json::object());
            if (delays.is_object()) {
                for (auto it = delays.begin(); it != delays.end(); ++it) {
                    // Entries merge over the defaults one by one: {"patch": 50} changes that delay
                    // and keeps the others.
                    if (it.value().is_number()) config.delays_ms[it.key()] = to_delay(it.value());
                }
            }
        } else {
            std::cerr << "demo: " << path << " is not a JSON object, using the built-in defaults\n";
        }
    }
    // Runs after the file is read, so it also overrides delays set there.
    if (qEnvironmentVariable("VELTRANO_SIM_FAST") == QLatin1String("1")) {
        for (auto& [op, ms] : config.delays_ms) ms = 0;
    }
    return config;
}

}  // namespace sim
