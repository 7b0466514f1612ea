#pragma once
// Facts about the stand-in backend's own process, which tests ask it to report.

#include "wire.hpp"

namespace sim {

// The working directory, the arguments after the program name, whether a console window is open
// for the process, and the id of the process that started it.
Json process_facts(int argc, char** argv);

// The id of the process that started this one.
long long parent_process_id();

// Closes standard output or input for good: the client sees the end of the stream or a broken pipe.
void close_standard_output();
void close_standard_input();

}  // namespace sim
