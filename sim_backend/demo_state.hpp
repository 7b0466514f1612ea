#pragma once
// What the demo service remembers between requests and between runs: a remembered sign-in,
// settings and a staged client update. Kept in <state>/state.json and read afresh for every request, so a
// restarted backend, or a test that edits the file, sees the same service.

#include <QDir>

#include <string>

namespace sim {

struct DemoState {
    bool authorized = false;          // a sign-in with "remember"; one without never gets here
    std::string identity;             // while authorized
    std::string remembered_identity;  // survives a logout; cleared by a sign-in without "remember"
    bool auto_update = false;
    std::string installed_version;    // empty until a patch or downgrade
    std::string staged_client_version;
};

// A missing or unreadable file gives a fresh, signed-out state.
DemoState load_state(const QDir& state_dir);
bool save_state(const QDir& state_dir, const DemoState& state);

}  // namespace sim
