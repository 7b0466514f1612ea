/*
 * Builds the window around the active screen. layout() puts headline, notice and screen into one
 * scrolling column, then frames it with sidebar and footer on a wide window, or with brand bar,
 * footer and bottom navigation on a mobile one. long_action() is the single source for what is
 * running: the footer spells it out, and both navigations mark the tab it belongs to. Tabs are
 * plain indexes shared with the arrays in pages.hpp, so active_tab must stay within 0 to 4.
 */
#include "ui/shown_text.hpp"
#include "views/builders.hpp"
#include "views/pages.hpp"
#include "views/result_banner.hpp"
#include "views/screens.hpp"

#include <optional>

namespace veltrano::views {

namespace {

constexpr const char* kSidebarBackground = "#0A1424";
constexpr const char* kFooterBackground = "#0B1629";
constexpr const char* kBottomBarBackground = "#101F35";
// What assistive technology reads on the navigation entry of a screen whose action runs.
constexpr const char* kBusy = "진행 중";
// What the sidebar is, for assistive technology.
constexpr const char* kMainMenu = "주 메뉴";

// A long action that runs, as the shell names it: its words, the installation it works on (none for
// the client's own update) and the screen it belongs to.
struct LongAction {
    std::string words;
    std::string installation;
    // Position in PAGES of the screen whose navigation entry gets the busy mark.
    int tab = 0;
};

// Reports one action at most, in this order. If patch_running and client_running were both set,
// the patch would be named and tab 4 would carry no mark. The installation is whatever is selected
// now.
std::optional<LongAction> long_action(const ClientState& s) {
    if (s.patch_running) return LongAction{"패치 설치 진행 중", s.selected_game, 2};
    if (s.downgrade_running) return LongAction{"되돌리기 진행 중", s.selected_game, 2};
    if (s.client_running) return LongAction{"클라이언트 업데이트 진행 중", "", 4};
    return std::nullopt;
}

bool busy_screen(const ClientState& s, int tab) {
    const auto running = long_action(s);
    return running && running->tab == tab;
}

// A small spinner centred in a box `height` high, so it lines up with the icons of its row.
ui::Node busy_mark(double diameter, double height) {
    // Callers pass the size of the neighbouring icon as the height: 17 in the footer, 20 in the
    // sidebar.
    ui::Node mark = ui::spinner(diameter, 2, theme::CYAN);
    mark.height = height;
    return mark;
}

// The footer's account of the long action: what runs and on which installation, the path cut in
// the middle when the line is short of room. It takes the room its row leaves.
ui::Node running_line(const LongAction& action) {
    // The dot is a separator before the path, so it is left out when no path follows, as with the
    // client's own update.
    const bool on_installation = !action.installation.empty();
    std::vector<ui::Node> parts{busy_mark(13, 17), txt(on_installation ? action.words + " ·" : action.words, 12, theme::CYAN, true)};
    if (on_installation) {
        ui::Node path = txt(ui::one_line(action.installation), 12, theme::WHITE);
        path.elide = ui::Elide::middle;
        path.expand = true;
        parts.push_back(std::move(path));
    }
    ui::Node box = ui::container(ui::row(std::move(parts), 6));
    // A thin rule parts it from the sign-in state.
    box.border = edge(theme::OUTLINE, true, false, false, false);
    // Sides run left, top, right, bottom: this is 12 on the left alone, between the rule and the
    // spinner.
    box.padding = ui::Sides{12, 0, 0, 0};
    box.expand = true;
    return box;
}

ui::Node headline(int tab, bool mobile, Platform platform) {
    // The index counts from 0 and the label from 1, so tab 2 reads "CONTROL CENTER / 03". The
    // leading zero is fixed text and suits single digits only.
    return ui::column({txt("CONTROL CENTER / 0" + std::to_string(tab + 1), 11, theme::CYAN, true),
                       txt(TITLES[static_cast<std::size_t>(tab)], mobile ? 23 : 29, theme::WHITE, true),
                       txt(platform == Platform::windows ? "VELTRANO · WINDOWS" : "VELTRANO · ANDROID / PREVIEW", 11,
                           theme::MUTED)},
                      7);
}

ui::Node screen(const ClientState& s, const Intents& i) {
    // Tab 0 has no case of its own and reaches home through the default.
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
    // Scrolling is confined to this column: headline and notice move with the screen, while
    // sidebar, footer and bars stay in place.
    column.scroll = true;
    column.expand = true;
    // Named for the screen it scrolls, by its headline: the focus can rest on it.
    column.label = TITLES[static_cast<std::size_t>(s.active_tab)];

    ui::Node centre = ui::container(std::move(column));
    centre.expand = true;
    centre.padding = s.mobile ? inset(18, 21) : inset(37, 33);

    ui::Node layout;
    if (!s.mobile) {
        ui::Node body = ui::row({sidebar(s, i), std::move(centre)}, 0);
        // Keeps 58 of the height for the footer, the only other child of a column without gaps: a
        // viewport of 800 leaves the body 742. A taller footer needs this number changed as well.
        body.height = s.viewport_height - 58;
        layout = ui::column({std::move(body), footer(s)}, 0);
    } else {
        ui::Node brand_bar = ui::container(brand());
        brand_bar.padding = all_sides(15);
        brand_bar.background = kSidebarBackground;

        ui::Node bar;
        bar.kind = ui::Kind::navigation_bar;
        bar.background = kBottomBarBackground;
        // Destinations are added in PAGES order because selected_index and the index handed to
        // switch_to both count positions in this list.
        for (std::size_t tab = 0; tab < PAGES.size(); ++tab) {
            const bool busy = busy_screen(s, static_cast<int>(tab));
            bar.destinations.push_back({NAV_ICONS[tab], PAGES[tab], busy, busy ? kBusy : ""});
        }
        bar.selected_index = s.active_tab;
        bar.on_navigate = i.switch_to;

        layout = ui::column({std::move(brand_bar), std::move(centre), footer(s), std::move(bar)}, 0);
    }
    // Set for both shapes of the window, so that the expanding centre has a fixed height to fill.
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
        const bool busy = busy_screen(s, tab);
        std::vector<ui::Node> parts{ui::icon(NAV_ICONS[index], active ? theme::CYAN : theme::MUTED, 20),
                                    txt(PAGES[index], 14, active ? theme::WHITE : theme::MUTED, active)};
        // The expanding spacer pushes the spinner to the far end of the entry, away from the
        // label.
        if (busy) {
            parts.push_back(ui::expanding_spacer());
            parts.push_back(busy_mark(14, 20));
        }
        ui::Node item = ui::container(ui::row(std::move(parts), 13));
        if (busy) item.description = kBusy;
        item.current = active;
        item.radius = 12;
        item.padding = all_sides(14);
        item.background = active ? theme::PANEL_ALT : theme::NAVY;
        // go_to(tab) is called now and gives back the handler for this one entry, so the press
        // itself needs no index.
        item.on_click = i.go_to(tab);
        items.push_back(std::move(item));
    }
    // Takes up the spare height, which holds the two closing lines at the bottom; it relies on the
    // column expanding.
    items.push_back(ui::expanding_spacer());
    items.push_back(ui::row({ui::icon("SHIELD_OUTLINED", theme::CYAN, 17), txt("서명 검증 · 보안 연결", 10, theme::MUTED)}, 7));
    items.push_back(txt("VELTRANO CLIENT", 10, theme::MUTED));
    ui::Node column = ui::column(std::move(items), 7);
    column.expand = true;

    ui::Node sidebar = ui::container(std::move(column));
    sidebar.label = kMainMenu;
    sidebar.width = 246;
    sidebar.background = kSidebarBackground;
    sidebar.border = edge(theme::OUTLINE, false, false, true, false);
    sidebar.padding = inset(18, 28);
    return sidebar;
}

ui::Node footer(const ClientState& s) {
    const bool signed_in = linked(s);
    ui::Node mark = ui::icon(signed_in ? "CHECK_CIRCLE_OUTLINE" : "CLOUD_OFF", signed_in ? theme::GREEN : theme::AMBER, 17);
    ui::Node state = txt(signed_in ? "기기 인증 활성" : "안전한 비활성 상태", 12, signed_in ? theme::GREEN : theme::MUTED);
    ui::Node tagline = txt("인증·게임 수정은 네이티브 보안 엔진에서 처리", 11, theme::MUTED);
    ui::Node line;
    // Just one branch runs, so mark, state and tagline are each moved once at most. Here
    // running_line() expands and takes the place of the spacer that the idle footer uses to push
    // the tagline to the right.
    if (const auto running = long_action(s)) {
        // One line, as high as the idle footer, so that the screen above keeps its room: the path
        // gives way first, and the narrow window leaves the tagline out.
        std::vector<ui::Node> parts{std::move(mark), std::move(state), running_line(*running)};
        if (!s.mobile) parts.push_back(std::move(tagline));
        line = ui::row(std::move(parts), 9);
    } else {
        line = ui::row({std::move(mark), std::move(state), ui::expanding_spacer(), std::move(tagline)}, 9);
        // Only the idle line may wrap; the running one must stay a single line to keep its height.
        line.wrap = true;
    }
    ui::Node footer = ui::container(std::move(line));
    footer.padding = inset(23, 13);
    footer.background = kFooterBackground;
    footer.border = edge(theme::OUTLINE, false, true, false, false);
    return footer;
}

ui::Node notice(const ClientState& s) {
    // notice_error switches icon colour, text colour, background and border together; the icon
    // itself stays the same, and so does the kind of announcement.
    return banner(ui::News::notice, ui::icon("INFO_OUTLINE", s.notice_error ? theme::RED : theme::CYAN, 18),
                  txt(ui::few_blank_lines(s.notice), 12, s.notice_error ? theme::RED : theme::WHITE), s.notice_error ? "#38202F" : "#122C44",
                  s.notice_error ? "#723E50" : "#276183");
}

// Does not test the connection itself: the screens add it when bridge_available is false. The
// platform picks the explanation, a missing bridge on Windows and a preview stage otherwise.
ui::Node offline(const ClientState& s) {
    ui::Node words = ui::column(
        {txt("네이티브 연결 필요", 15, theme::WHITE, true),
         txt(s.platform == Platform::windows
                 ? "네이티브 VELTRANO.Client.exe 브리지가 연결되지 않았습니다. 로그인과 패치 기능을 안전하게 비활성화했습니다."
                 : "Android는 현재 화면 미리보기 단계입니다. 기기 인증 및 실제 게임 패치용 Android 네이티브 연동이 아직 제공되지 않습니다.",
             12, theme::MUTED)},
        6);
    // Gives the words the width left beside the icon, so the long explanation has room to wrap.
    words.expand = true;
    ui::Node panel_box = ui::container(ui::row({ui::icon("CLOUD_OFF", theme::AMBER, 25), std::move(words)}, 14));
    panel_box.background = "#262435";
    panel_box.border = frame("#54485A");
    panel_box.padding = all_sides(18);
    panel_box.radius = 14;
    return panel_box;
}

}  // namespace veltrano::views
