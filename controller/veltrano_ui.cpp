#include "veltrano_ui.hpp"

#include "native_bridge/platform_bridge.hpp"
#include "ui/spawn.hpp"
#include "ui/theme.hpp"

#include <algorithm>
#include <cmath>

namespace veltrano {

namespace {

bool is_set_size(std::optional<double> size) { return size && *size != 0; }

// The larger of 420 and the whole part of `height`.
int viewport_for(double height) { return std::max(420, static_cast<int>(std::trunc(height))); }

}  // namespace

VeltranoUI::VeltranoUI(ui::Page& page_, Platform platform_, std::unique_ptr<Bridge> bridge_,
                       std::unique_ptr<ui::UrlLauncher> launcher)
    : page(page_), bridge(bridge_ ? std::move(bridge_) : platform_bridge(platform_)), platform(platform_) {
    const double width = is_set_size(page.width()) ? *page.width() : 980.0;
    const double height = is_set_size(page.height()) ? *page.height() : 720.0;
    mobile = width < 790;
    viewport_height = viewport_for(height);

    _launcher = launcher ? std::move(launcher) : page.create_url_launcher();

    // Decided once: without a backend there is nothing to sign in to for the life of the window.
    const bool enabled = bridge->available();
    identity.set_enabled(enabled);
    password.set_enabled(enabled);
    remember.set_enabled(enabled);
    remember.set_checked(false);
    // Enter in the password field signs in; Enter in the identity field does nothing.
    password.set_on_submit([this] { ui::spawn(sign_in()); });

    page.set_title("VELTRANO · 통합 클라이언트");
    page.set_theme(ui::Theme::dark);
    page.set_background(theme::NAVY);
    page.set_padding(0);
    page.set_spacing(0);
    page.set_on_resize([this](const ui::ResizeEvent& e) { on_resize(e); });
    page.set_on_close([this] { return shutdown(); });
    page.set_on_disconnect([this] { return shutdown(); });
    page.set_on_escape([this] { cancel_confirmations(); });
    page.register_service(*_launcher);

    render();
}

bool VeltranoUI::linked() const {
    if (!bridge->available()) return false;
    // A present `authorized` decides, whatever its value; `is_authorized` only counts without it.
    const Json& flag = has_key(status, "authorized") ? field(status, "authorized") : field(status, "is_authorized");
    return is_set(flag);
}

void VeltranoUI::inform(std::string message, bool error) {
    notice = std::move(message);
    notice_error = error;
    render();
}

void VeltranoUI::render() {
    // The tree is built before the page is emptied, so a failing build leaves the window as it was.
    ui::Node tree = _layout();
    page.replace_content(std::move(tree));
    page.update();
}

void VeltranoUI::on_resize(const ui::ResizeEvent& e) {
    const double width = is_set_size(e.width) ? *e.width : is_set_size(page.width()) ? *page.width() : 980.0;
    const std::optional<double> height = is_set_size(e.height) ? e.height : page.height();
    const bool narrow = width < 790;
    const int viewport = is_set_size(height) ? viewport_for(*height) : viewport_height;
    if (narrow == mobile && viewport == viewport_height) return;
    mobile = narrow;
    viewport_height = viewport;
    render();
}

void VeltranoUI::switch_to(int tab) {
    if (tab < 0 || tab > 4) return;
    active_tab = tab;
    patch_armed = false;
    downgrade_armed = false;
    client_armed = false;
    notice.clear();
    page.start_new_screen();
    render();
}

void VeltranoUI::cancel_confirmations() {
    if (!patch_armed && !downgrade_armed && !client_armed) return;
    patch_armed = false;
    downgrade_armed = false;
    client_armed = false;
    render();
}

QCoro::Task<> VeltranoUI::shutdown() {
    closing_ = true;
    co_await bridge->close();
}

QCoro::Task<> main(ui::Page& page, Platform platform) {
    auto controller = std::make_shared<VeltranoUI>(page, platform);
    page.keep_alive(controller);
    co_await controller->bootstrap();
}

}  // namespace veltrano
