#include "ui/shown_text.hpp"
#include "views/builders.hpp"
#include "views/pages.hpp"
#include "views/result_banner.hpp"
#include "views/screens.hpp"

namespace veltrano::views {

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

ui::Node screen(const ClientState& s, const Intents& i) {
    switch (s.active_tab) {
    case 1:
        return games(s, i);
    case 2:
        return updates(s, i);
    case 3:
        return account(s, i);
    case 4:
        return preferences(s, i);
    default:
        return home(s, i);
    }
}

}  // namespace

ui::Node layout(const ClientState& s, const Intents& i) {
    std::vector<ui::Node> content{headline(s.active_tab, s.mobile, s.platform), ui::spacer(4)};
    if (!s.notice.empty()) content.push_back(notice(s));
    content.push_back(screen(s, i));
    content.push_back(ui::spacer(20));
    ui::Node column = ui::column(std::move(content), 20);
    column.scroll = true;
    column.expand = true;

    ui::Node centre = ui::container(std::move(column));
    centre.expand = true;
    centre.padding = s.mobile ? inset(18, 21) : inset(37, 33);

    ui::Node layout;
    if (!s.mobile) {
        ui::Node body = ui::row({sidebar(s, i), std::move(centre)}, 0);
        body.height = s.viewport_height - 58;
        layout = ui::column({std::move(body), footer(s)}, 0);
    } else {
        ui::Node brand_bar = ui::container(brand());
        brand_bar.padding = all_sides(15);
        brand_bar.background = kSidebarBackground;

        ui::Node bar;
        bar.kind = ui::Kind::navigation_bar;
        bar.background = kBottomBarBackground;
        for (std::size_t tab = 0; tab < PAGES.size(); ++tab) bar.destinations.push_back({NAV_ICONS[tab], PAGES[tab]});
        bar.selected_index = s.active_tab;
        bar.on_navigate = i.switch_to;

        layout = ui::column({std::move(brand_bar), std::move(centre), footer(s), std::move(bar)}, 0);
    }
    layout.height = s.viewport_height;
    return layout;
}

ui::Node brand() {
    ui::Node brand = ui::row({ui::image("veltrano-mark.svg", 47, 47),
                              ui::column({txt("VELTRANO", 20, theme::WHITE, true),
                                          txt("SECURE GAME PLATFORM", 9, theme::CYAN, true)},
                                         1)},
                             9);
    brand.vertical_alignment = ui::Align::center;
    return brand;
}

ui::Node sidebar(const ClientState& s, const Intents& i) {
    std::vector<ui::Node> items{brand(), ui::spacer(28)};
    for (int tab = 0; tab < static_cast<int>(PAGES.size()); ++tab) {
        const auto index = static_cast<std::size_t>(tab);
        const bool active = tab == s.active_tab;
        ui::Node item = ui::container(ui::row({ui::icon(NAV_ICONS[index], active ? theme::CYAN : theme::MUTED, 20),
                                               txt(PAGES[index], 14, active ? theme::WHITE : theme::MUTED, active)},
                                              13));
        item.radius = 12;
        item.padding = all_sides(14);
        item.background = active ? theme::PANEL_ALT : theme::NAVY;
        item.on_click = i.go_to(tab);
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

ui::Node footer(const ClientState& s) {
    const bool signed_in = linked(s);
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

ui::Node notice(const ClientState& s) {
    return banner(ui::News::notice, ui::icon("INFO_OUTLINE", s.notice_error ? theme::RED : theme::CYAN, 18),
                  txt(ui::few_blank_lines(s.notice), 12, s.notice_error ? theme::RED : theme::WHITE), s.notice_error ? "#38202F" : "#122C44",
                  s.notice_error ? "#723E50" : "#276183");
}

ui::Node offline(const ClientState& s) {
    ui::Node words = ui::column(
        {txt("네이티브 연결 필요", 15, theme::WHITE, true),
         txt(s.platform == Platform::windows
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

}  // namespace veltrano::views
