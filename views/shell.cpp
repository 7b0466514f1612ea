#include "controller/veltrano_ui.hpp"
#include "ui/spawn.hpp"
#include "views/builders.hpp"
#include "views/pages.hpp"
#include "views/result_banner.hpp"

namespace veltrano {

using namespace views;

namespace {

constexpr const char* kSidebarBackground = "#0A1424";
constexpr const char* kFooterBackground = "#0B1629";
constexpr const char* kBottomBarBackground = "#101F35";

ui::Node headline(int tab, bool mobile, Platform platform) {
    return ui::column({txt("CONTROL CENTER / 0" + std::to_string(tab + 1), 11, theme::CYAN, true),
                       txt(TITLES[static_cast<std::size_t>(tab)], mobile ? 23 : 29, theme::WHITE, true),
                       txt(platform == Platform::windows ? "VELTRANO · WINDOWS" : "VELTRANO · ANDROID / PREVIEW", 11,
                           theme::MUTED)},
                      7);
}

}  // namespace

std::function<void()> VeltranoUI::on_press(QCoro::Task<> (VeltranoUI::*action_member)()) const {
    auto* self = const_cast<VeltranoUI*>(this);
    return [self, action_member] { ui::spawn((self->*action_member)()); };
}

std::function<void()> VeltranoUI::on_switch(int tab) const {
    auto* self = const_cast<VeltranoUI*>(this);
    return [self, tab] { self->switch_to(tab); };
}

ui::Node VeltranoUI::_layout() const {
    ui::Node (VeltranoUI::*const screens[])() const = {&VeltranoUI::_home, &VeltranoUI::_games, &VeltranoUI::_updates,
                                                       &VeltranoUI::_account, &VeltranoUI::_preferences};
    std::vector<ui::Node> content{headline(active_tab, mobile, platform), ui::spacer(4)};
    if (!notice.empty()) content.push_back(_notice());
    content.push_back((this->*screens[active_tab])());
    content.push_back(ui::spacer(20));
    ui::Node column = ui::column(std::move(content), 20);
    column.scroll = true;
    column.expand = true;

    ui::Node centre = ui::container(std::move(column));
    centre.expand = true;
    centre.padding = mobile ? inset(18, 21) : inset(37, 33);

    ui::Node layout;
    if (!mobile) {
        ui::Node body = ui::row({_sidebar(), std::move(centre)}, 0);
        body.height = viewport_height - 58;
        layout = ui::column({std::move(body), _footer()}, 0);
    } else {
        ui::Node brand_bar = ui::container(_brand());
        brand_bar.padding = all_sides(15);
        brand_bar.background = kSidebarBackground;

        ui::Node bar;
        bar.kind = ui::Kind::navigation_bar;
        bar.background = kBottomBarBackground;
        for (std::size_t i = 0; i < PAGES.size(); ++i) bar.destinations.push_back({NAV_ICONS[i], PAGES[i]});
        bar.selected_index = active_tab;
        auto* self = const_cast<VeltranoUI*>(this);
        bar.on_navigate = [self](int index) { self->switch_to(index); };

        layout = ui::column({std::move(brand_bar), std::move(centre), _footer(), std::move(bar)}, 0);
    }
    layout.height = viewport_height;
    return layout;
}

ui::Node VeltranoUI::_brand() const {
    ui::Node brand = ui::row({ui::image("veltrano-mark.svg", 47, 47),
                              ui::column({txt("VELTRANO", 20, theme::WHITE, true),
                                          txt("SECURE GAME PLATFORM", 9, theme::CYAN, true)},
                                         1)},
                             9);
    brand.vertical_alignment = ui::Align::center;
    return brand;
}

ui::Node VeltranoUI::_sidebar() const {
    std::vector<ui::Node> items{_brand(), ui::spacer(28)};
    for (int i = 0; i < static_cast<int>(PAGES.size()); ++i) {
        const bool active = i == active_tab;
        ui::Node item = ui::container(ui::row({ui::icon(NAV_ICONS[static_cast<std::size_t>(i)], active ? theme::CYAN : theme::MUTED, 20),
                                               txt(PAGES[static_cast<std::size_t>(i)], 14, active ? theme::WHITE : theme::MUTED, active)},
                                              13));
        item.radius = 12;
        item.padding = all_sides(14);
        item.background = active ? theme::PANEL_ALT : theme::NAVY;
        item.on_click = on_switch(i);
        items.push_back(std::move(item));
    }
    items.push_back(ui::expanding_spacer());
    items.push_back(ui::row({ui::icon("SHIELD_OUTLINED", theme::CYAN, 17), txt("서명 검증 · 보안 연결", 10, theme::MUTED)}, 7));
    items.push_back(txt("VELTRANO CLIENT", 10, theme::MUTED));
    ui::Node column = ui::column(std::move(items), 7);
    column.expand = true;

    ui::Node sidebar = ui::container(std::move(column));
    sidebar.width = 246;
    sidebar.background = kSidebarBackground;
    sidebar.border = edge(theme::OUTLINE, false, false, true, false);
    sidebar.padding = inset(18, 28);
    return sidebar;
}

ui::Node VeltranoUI::_footer() const {
    const bool signed_in = linked();
    ui::Node line = ui::row({ui::icon(signed_in ? "CHECK_CIRCLE_OUTLINE" : "CLOUD_OFF", signed_in ? theme::GREEN : theme::AMBER, 17),
                             txt(signed_in ? "기기 인증 활성" : "안전한 비활성 상태", 12, signed_in ? theme::GREEN : theme::MUTED),
                             ui::expanding_spacer(), txt("인증·게임 수정은 네이티브 보안 엔진에서 처리", 11, theme::MUTED)},
                            9);
    line.wrap = true;
    ui::Node footer = ui::container(std::move(line));
    footer.padding = inset(23, 13);
    footer.background = kFooterBackground;
    footer.border = edge(theme::OUTLINE, false, true, false, false);
    return footer;
}

ui::Node VeltranoUI::_notice() const {
    return banner(ui::icon("INFO_OUTLINE", notice_error ? theme::RED : theme::CYAN, 18),
                  txt(notice, 12, notice_error ? theme::RED : theme::WHITE), notice_error ? "#38202F" : "#122C44",
                  notice_error ? "#723E50" : "#276183");
}

ui::Node VeltranoUI::_offline() const {
    ui::Node words = ui::column(
        {txt("네이티브 연결 필요", 15, theme::WHITE, true),
         txt(platform == Platform::windows
                 ? "네이티브 VELTRANO.Client.exe 브리지가 연결되지 않았습니다. 로그인과 패치 기능을 안전하게 비활성화했습니다."
                 : "Android는 현재 화면 미리보기 단계입니다. 기기 인증 및 실제 게임 패치용 Android 네이티브 연동이 아직 제공되지 않습니다.",
             12, theme::MUTED)},
        6);
    words.expand = true;
    ui::Node panel_box = ui::container(ui::row({ui::icon("CLOUD_OFF", theme::AMBER, 25), std::move(words)}, 14));
    panel_box.background = "#262435";
    panel_box.border = frame("#54485A");
    panel_box.padding = all_sides(18);
    panel_box.radius = 14;
    return panel_box;
}

}  // namespace veltrano
