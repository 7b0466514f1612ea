#include "controller/veltrano_ui.hpp"
#include "views/theme.hpp"

namespace veltrano {

// Until the window shell lands: the notice on a plain column, so the state can be seen.
ui::Node VeltranoUI::_layout() const {
    std::vector<ui::Node> children;
    if (!notice.empty()) children.push_back(ui::text(notice, 12, notice_error ? theme::RED : theme::WHITE, false));
    return ui::column(std::move(children), 20);
}

}  // namespace veltrano
