// The controller's view members under the names the client's rules give them: each builds its part
// of the window from the controller's state and intents.

#include "controller/veltrano_ui.hpp"
#include "views/screens.hpp"

namespace veltrano {

ui::Node VeltranoUI::_layout() const { return views::layout(state, intents_); }
ui::Node VeltranoUI::_brand() const { return views::brand(); }
ui::Node VeltranoUI::_sidebar() const { return views::sidebar(state, intents_); }
ui::Node VeltranoUI::_footer() const { return views::footer(state); }
ui::Node VeltranoUI::_notice() const { return views::notice(state); }
ui::Node VeltranoUI::_offline() const { return views::offline(state); }
ui::Node VeltranoUI::_home() const { return views::home(state, intents_); }
ui::Node VeltranoUI::_games() const { return views::games(state, intents_); }
ui::Node VeltranoUI::_updates() const { return views::updates(state, intents_); }
ui::Node VeltranoUI::_result_banner() const { return views::patch_result_banner(state); }
ui::Node VeltranoUI::_account() const { return views::account(state, intents_); }
ui::Node VeltranoUI::_preferences() const { return views::preferences(state, intents_); }
ui::Node VeltranoUI::_client_result_banner() const { return views::client_result_banner(state); }

}  // namespace veltrano
