#pragma once
// Facts about the stand-in backend's own process, which tests ask it to report.

#include "wire.hpp"

#include <QDir>
#include <QString>

namespace sim {

// The working directory, the arguments after the program name, whether a console window is open
// for the process, and the id of the process that started it.
Json process_facts(int argc, char** argv);

// The id of the process that started this one.
long long parent_process_id();

// What the real backend does once the client process `client_pid` has ended: runs `installer`
// (when not empty) silently into the client's folder, then starts the client again from there. It
// happens in a process of its own, since the client ends this one before it closes. Only a client
// program is restarted (veltrano.exe; on Linux also the demo launcher); false for any other process
// or when that process cannot be started. `scratch` is a folder of the stand-in's own.
bool restart_client_after(long long client_pid, const QString& installer, const QDir& scratch);

// Closes standard output or input for good: the client sees the end of the stream or a broken pipe.
void close_standard_output();
void close_standard_input();

}  // namespace sim
