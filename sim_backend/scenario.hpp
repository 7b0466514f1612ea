#pragma once
// Scenario mode: a JSON file says, request by request, what the backend does. Tests of the bridge
// and of the controller drive the backend this way.
//
// {
//   "by_id":   {"3": STEP},          // the step for the request with this id (ids count across restarts)
//   "steps":   [STEP, ...],          // otherwise the next of these, in the order requests arrive
//   "default": STEP,                 // otherwise this; without it: {"respond": {"ok": true, "data": {}}}
//   "quit":    {"reply": true, "reply_raw": "...", "exit": true, "exit_delay_ms": 0},
//   "on_start": "",                  // "hang": never read input; "close_stdin": stop taking input at once
//   "ignore_terminate": false,       // ignore the polite request to end
//   "stderr_flood": false            // write to standard error without pause for the whole run
// }
// STEP:
// {
//   "delay_ms": 0,                   // wait before answering
//   "respond": {...},                // written compactly; "id" is set to the request id unless given
//   "omit_id": false,                // leave "id" out of "respond"
//   "line_bytes": 0,                 // pad "respond" with blanks so the line has exactly this many bytes
//   "raw": "...",                    // written exactly; %ID% becomes the request id
//   "raw_hex": "efbbbf...",          // bytes written exactly
//   "extra": "...",                  // written right after the answer, in the same write, as output nobody
//                                    // asked for; %ID% becomes the request id, %NEXT_ID% the one after it
//   "report": false,                 // answer with facts about this process: its working directory,
//                                    // arguments, console window and parent process
//   "stream": {"bytes": 104857600, "newline": false},   // that many 'x' bytes, then a newline if asked
//   "then": "continue"               // continue | silence (answer nothing) | close_stdout | exit | hang
//   "exit_code": 0
// }
// A received line that is not JSON is answered by the next step like any other.

#include "wire.hpp"

#include <string>

namespace sim {

// Runs the scenario in `path` until input ends or the scenario ends the process; returns the exit code.
// `facts` is what a "report" step answers.
int run_scenario(const std::string& path, const std::string& record_path, const Json& facts);

}  // namespace sim
