#pragma once
// What the views may ask of the controller: its actions as handlers, made once when the controller
// is built, and the three input controls it keeps for the life of the window. A handler runs later,
// as a user event, never while a view is being built.

#include "ui/controls.hpp"

#include <functional>
#include <string>

namespace veltrano {

struct Intents {
    std::function<void(int)> switch_to;
    std::function<void(std::string)> select_game;
    std::function<void(bool)> toggle_auto;

    std::function<void()> refresh_account;
    std::function<void()> sign_in;
    std::function<void()> sign_out;
    std::function<void()> open_portal;
    std::function<void()> discover_games;
    std::function<void()> check_latest;
    std::function<void()> check_previous;
    std::function<void()> apply_patch;
    std::function<void()> apply_downgrade;
    std::function<void()> refresh_settings;
    std::function<void()> check_client;
    std::function<void()> apply_client_update;
    std::function<void()> restart_client_update;

    ui::TextField* identity = nullptr;
    ui::TextField* password = nullptr;
    ui::Checkbox* remember = nullptr;

    // A handler that opens screen `tab`.
    std::function<void()> go_to(int tab) const {
        return [go = switch_to, tab] { go(tab); };
    }
};

}  // namespace veltrano
