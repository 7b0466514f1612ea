// The stand-in backend: speaks the backend's JSON lines on standard input and output.
//
// Demo mode is the default. Scenario mode takes a file that scripts every answer. Because the
// client starts the backend with the single argument --bridge, each option may also come from the
// environment, which the client passes on.

#include "demo.hpp"
#include "host.hpp"
#include "scenario.hpp"
#include "wire.hpp"

#include <QCoreApplication>
#include <QDir>

#include <cstring>
#include <iostream>
#include <string>

namespace {

std::string option(int argc, char** argv, const char* flag, const char* env) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], flag) == 0) return argv[i + 1];
    }
    return qEnvironmentVariable(env).toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    sim::init_binary_io();

    const std::string record = option(argc, argv, "--record", "VELTRANO_SIM_RECORD");
    const std::string scenario = option(argc, argv, "--scenario", "VELTRANO_SIM_SCENARIO");
    if (!scenario.empty()) return sim::run_scenario(scenario, record, sim::process_facts(argc, argv));

    sim::DemoOptions demo;
    demo.record_path = record;
    demo.state_dir = option(argc, argv, "--state", "VELTRANO_SIM_STATE");
    demo.config_path = option(argc, argv, "--config", "VELTRANO_SIM_CONFIG");
    if (demo.config_path.empty()) {
        demo.config_path = QDir(QCoreApplication::applicationDirPath()).filePath("veltrano-sim.json").toStdString();
    }
    return sim::run_demo(demo);
}
