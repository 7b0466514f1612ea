#pragma once
// The stand-in backend in tests: its path, and scenarios handed to it through the environment.

#include "native_bridge/json.hpp"

#include <QString>
#include <QTemporaryDir>

#include <string>

namespace veltrano::testing {

// The stand-in backend built beside the test binaries.
QString sim_executable();

// Writes a scenario for the stand-in backend and points it there (and at a record of every line it
// receives) for as long as this object lives.
class SimScenario {
public:
    explicit SimScenario(const Json& scenario);
    ~SimScenario();
    SimScenario(const SimScenario&) = delete;
    SimScenario& operator=(const SimScenario&) = delete;

    // Every line the backend received so far, bytes as written by the client.
    std::string received() const;
    QString dir() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

}  // namespace veltrano::testing
