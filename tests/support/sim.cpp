/*
 * Hands a scenario to the backend through two process-wide environment variables, so a backend
 * must be started while the SimScenario lives to inherit them. The destructor unsets both without
 * restoring earlier values, so scenarios should not overlap.
 */
#include "sim.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace veltrano::testing {

QString sim_executable() { return QDir(QCoreApplication::applicationDirPath()).filePath("VELTRANO.Client.exe"); }

SimScenario::SimScenario(const Json& scenario) {
    QFile file(dir_.filePath("scenario.json"));
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray::fromStdString(scenario.dump()));
    file.close();
    qputenv("VELTRANO_SIM_SCENARIO", dir_.filePath("scenario.json").toLocal8Bit());
    qputenv("VELTRANO_SIM_RECORD", dir_.filePath("received.log").toLocal8Bit());
}

SimScenario::~SimScenario() {
    qunsetenv("VELTRANO_SIM_SCENARIO");
    qunsetenv("VELTRANO_SIM_RECORD");
}

std::string SimScenario::received() const {
    QFile file(dir_.filePath("received.log"));
    // The log may not exist yet, which reads as nothing received.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

}  // namespace veltrano::testing
