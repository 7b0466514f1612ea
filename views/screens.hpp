#pragma once
// The window as free functions of the client state and the controller's intents: the shell, its
// parts and the five screens. They read the state and never write it; every press goes to an intent.

#include "controller/client_state.hpp"
#include "controller/intents.hpp"
#include "ui/node.hpp"

namespace veltrano::views {

// The whole window: the shell around the active screen.
ui::Node layout(const ClientState& state, const Intents& intents);

// Parts of the shell.
ui::Node brand();
ui::Node sidebar(const ClientState& state, const Intents& intents);
ui::Node footer(const ClientState& state);
ui::Node notice(const ClientState& state);
ui::Node offline(const ClientState& state);

// The five screens.
ui::Node home(const ClientState& state, const Intents& intents);
ui::Node games(const ClientState& state, const Intents& intents);
ui::Node updates(const ClientState& state, const Intents& intents);
ui::Node account(const ClientState& state, const Intents& intents);
ui::Node preferences(const ClientState& state, const Intents& intents);

// The result banners of the updates and the preferences screens.
ui::Node patch_result_banner(const ClientState& state);
ui::Node client_result_banner(const ClientState& state);

}  // namespace veltrano::views
