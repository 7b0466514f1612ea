// The window shell: headline, wide and narrow layouts, navigation, notice banner, footer and the
// offline panel.

#include "tests/views/view_queries.hpp"
#include "views/screens.hpp"

namespace veltrano {
namespace {

using namespace veltrano::testing;

const char* const kLabels[] = {"홈", "게임 관리", "패치", "계정 센터", "설정"};
const char* const kIcons[] = {"DASHBOARD_OUTLINED", "SPORTS_ESPORTS", "DOWNLOAD_OUTLINED", "ACCOUNT_CIRCLE_OUTLINED",
                              "SETTINGS_OUTLINED"};

ClientState narrow(ClientState s) {
    s.mobile = true;
    return s;
}

// The headline of the window: the first block of the centre.
const Node& headline(const Node& root) { return content_column(root).children.at(0); }

TEST(Shell, HeadlineNumbersAndTitlesEachScreen) {
    const struct {
        int tab;
        const char* number;
        const char* title;
    } cases[] = {
        {0, "CONTROL CENTER / 01", "통합 제어 센터"},   {1, "CONTROL CENTER / 02", "게임 설치 탐색"},
        {2, "CONTROL CENTER / 03", "서명된 패치 관리"}, {3, "CONTROL CENTER / 04", "계정과 기기 인증"},
        {4, "CONTROL CENTER / 05", "클라이언트 환경 설정"},
    };
    RecordingIntents intents;
    for (bool mobile : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.title) + (mobile ? " narrow" : " wide"));
            ClientState s = on_screen(with_backend(), c.tab);
            s.mobile = mobile;
            const Node root = views::layout(s, intents);
            const Node& head = headline(root);
            ASSERT_EQ(head.children.size(), 3u);
            EXPECT_EQ(head.children[0].value, c.number);
            EXPECT_EQ(head.children[0].color, theme::CYAN);
            EXPECT_EQ(head.children[1].value, c.title);
            EXPECT_EQ(head.children[1].size, mobile ? 23 : 29);
            EXPECT_TRUE(head.children[1].bold);
            EXPECT_EQ(head.children[2].value, "VELTRANO · WINDOWS");
        }
    }
}

TEST(Shell, ShowsTheActiveScreenBelowTheHeadline) {
    RecordingIntents intents;
    const struct {
        int tab;
        const char* head;  // the screen's first block
    } cases[] = {{0, "VELTRANO"}, {1, "01  /  설치 경로 탐색"}, {2, "서명된 릴리스"}, {3, "기기 인증"}, {4, "자동 업데이트"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        const Node root = views::layout(on_screen(with_backend(), c.tab), intents);
        EXPECT_EQ(first_text(content_column(root).children.at(2)), c.head);
    }
}

TEST(Shell, WideLayoutIsSidebarAndCentreAboveTheFooter) {
    RecordingIntents intents;
    for (int height : {420, 800}) {
        SCOPED_TRACE(height);
        ClientState s = with_backend();
        s.viewport_height = height;
        const Node root = views::layout(s, intents);
        EXPECT_EQ(root.kind, Kind::column);
        EXPECT_EQ(root.height, height);
        ASSERT_EQ(root.children.size(), 2u);
        const Node& body = root.children[0];
        EXPECT_EQ(body.kind, Kind::row);
        EXPECT_EQ(body.height, height - 58);
        ASSERT_EQ(body.children.size(), 2u);
        EXPECT_EQ(body.children[0].width, 246) << "the sidebar first";
        EXPECT_TRUE(body.children[1].expand) << "the centre takes the rest";
        EXPECT_EQ(body.children[1].padding, (ui::Sides{37, 33, 37, 33}));
        EXPECT_TRUE(find_text(root.children[1], "인증·게임 수정은 네이티브 보안 엔진에서 처리")) << "the footer below";
        EXPECT_EQ(find_navigation_bar(root), nullptr);
    }
}

TEST(Shell, SidebarListsTheScreensAndMarksTheActiveOne) {
    RecordingIntents intents;
    const Node sidebar = views::sidebar(on_screen(with_backend(), 2), intents);
    EXPECT_TRUE(find_text(sidebar, "VELTRANO") && find_text(sidebar, "SECURE GAME PLATFORM"));
    const auto marks = find_all(sidebar, [](const Node& n) { return n.kind == Kind::image; });
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0]->value, "veltrano-mark.svg");
    EXPECT_EQ(marks[0]->width, 47);

    const auto items = find_all(sidebar, [](const Node& n) { return n.kind == Kind::container && n.on_click; });
    ASSERT_EQ(items.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(kLabels[i]);
        const bool active = i == 2;
        const Node& item_row = items[i]->children.at(0);
        EXPECT_EQ(item_row.children.at(0).icon, kIcons[i]);
        EXPECT_EQ(item_row.children.at(0).color, active ? theme::CYAN : theme::MUTED);
        EXPECT_EQ(item_row.children.at(1).value, kLabels[i]);
        EXPECT_EQ(item_row.children.at(1).color, active ? theme::WHITE : theme::MUTED);
        EXPECT_EQ(item_row.children.at(1).bold, active);
        EXPECT_EQ(items[i]->background, active ? theme::PANEL_ALT : theme::NAVY);
    }
    // The tagline and the client name close the sidebar.
    const auto shown = texts(sidebar);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2], "서명 검증 · 보안 연결");
    EXPECT_EQ(shown.back(), "VELTRANO CLIENT");
}

TEST(Shell, NarrowLayoutHasBrandBarCentreFooterAndBottomBarButNoSidebar) {
    RecordingIntents intents;
    ClientState s = narrow(on_screen(with_backend(), 3));
    s.viewport_height = 800;
    const Node root = views::layout(s, intents);
    EXPECT_EQ(root.height, 800);
    ASSERT_EQ(root.children.size(), 4u);
    const Node& brand_bar = root.children[0];
    EXPECT_EQ(brand_bar.background, "#0A1424");
    EXPECT_EQ(brand_bar.padding, (ui::Sides{15, 15, 15, 15}));
    EXPECT_TRUE(find_text(brand_bar, "VELTRANO") && find_text(brand_bar, "SECURE GAME PLATFORM"));
    const Node& centre = root.children[1];
    EXPECT_TRUE(centre.expand);
    EXPECT_EQ(centre.padding, (ui::Sides{18, 21, 18, 21}));
    EXPECT_TRUE(find_text(centre, "계정과 기기 인증"));
    EXPECT_TRUE(find_text(root.children[2], "안전한 비활성 상태")) << "the footer";

    const Node& bar = root.children[3];
    EXPECT_EQ(bar.kind, Kind::navigation_bar);
    EXPECT_EQ(bar.background, "#101F35");
    ASSERT_EQ(bar.destinations.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(bar.destinations[i], (ui::Destination{kIcons[i], kLabels[i]}));
    EXPECT_EQ(bar.selected_index, 3);

    EXPECT_EQ(find_clickable(root, "게임 관리"), nullptr) << "no sidebar items";
    EXPECT_TRUE(find_all(root, [](const Node& n) { return n.width == 246.0; }).empty());
}

TEST(Shell, NavigationAsksForTheChosenScreenEvenTheOneShown) {
    const struct {
        const char* name;
        bool mobile;
        int from, to;
    } cases[] = {
        {"sidebar to another screen", false, 0, 2},
        {"sidebar item already shown", false, 4, 4},
        {"bottom bar to another screen", true, 1, 3},
        {"bottom bar destination already shown", true, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingIntents intents;
        ClientState s = on_screen(with_backend(), c.from);
        s.mobile = c.mobile;
        const Node root = views::layout(s, intents);
        if (c.mobile) {
            navigate(must(find_navigation_bar(root)), c.to);
        } else {
            press(must(find_clickable(root, kLabels[c.to])));
        }
        EXPECT_EQ(intents.take(), std::vector<std::string>{"switch_to(" + std::to_string(c.to) + ")"});
    }
}

TEST(Shell, NoticeBannerAboveTheScreen) {
    const struct {
        const char* name;
        const char* text;
        bool error;
        const char* background;
        const char* border;
        const char* icon;
        const char* text_color;
    } cases[] = {
        {"normal", "서버에서 정보를 확인 중입니다...", false, "#122C44", "#276183", theme::CYAN, theme::WHITE},
        {"error", "요청이 거부되었습니다.", true, "#38202F", "#723E50", theme::RED, theme::RED},
    };
    RecordingIntents intents;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClientState s = on_screen(with_backend(), 1);
        s.notice = c.text;
        s.notice_error = c.error;
        const Node root = views::layout(s, intents);
        const Node& content = content_column(root);
        ASSERT_EQ(content.children.size(), 5u);
        const Node* banner = banner_of(root, ui::News::notice);
        ASSERT_EQ(banner, &content.children[2]) << "below the headline and its spacer";
        EXPECT_TRUE(announcing(root, ui::News::result).empty());
        // The colours tell a failure from progress.
        EXPECT_EQ(banner->background, c.background);
        EXPECT_EQ(banner->border, (ui::Border{{1, 1, 1, 1}, c.border}));
        EXPECT_EQ(must(find_text(*banner, c.text)).color, c.text_color);
        const auto marks = icons(*banner);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0]->icon, "INFO_OUTLINE");
        EXPECT_EQ(marks[0]->color, c.icon);
        EXPECT_EQ(first_text(content.children[3]), "01  /  설치 경로 탐색") << "the screen follows the banner";
    }
}

TEST(Shell, EmptyNoticeLeavesNoBannerAndNoSpace) {
    RecordingIntents intents;
    const Node root = views::layout(with_backend(), intents);
    EXPECT_TRUE(announcing(root, ui::News::notice).empty());
    const Node& content = content_column(root);
    ASSERT_EQ(content.children.size(), 4u);
    EXPECT_EQ(content.children[1].kind, Kind::spacer);
    EXPECT_EQ(content.children[1].height, 4);
    EXPECT_EQ(first_text(content.children[2]), "VELTRANO") << "the home screen right after the spacer";
    EXPECT_EQ(content.children[3].height, 20);
}

TEST(Shell, FooterFollowsTheSignIn) {
    const struct {
        const char* name;
        bool available;
        bool authorized;
        bool signed_in;
    } cases[] = {
        {"no backend", false, true, false},
        {"available, not authorised", true, false, false},
        {"signed in", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClientState s = c.available ? with_backend() : without_backend();
        s.status = account_status(c.authorized, "pilot");
        const Node footer = views::footer(s);
        const auto marks = icons(footer);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0]->icon, c.signed_in ? "CHECK_CIRCLE_OUTLINE" : "CLOUD_OFF");
        EXPECT_EQ(marks[0]->color, c.signed_in ? theme::GREEN : theme::AMBER);
        const Node* state = find_text(footer, c.signed_in ? "기기 인증 활성" : "안전한 비활성 상태");
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->color, c.signed_in ? theme::GREEN : theme::MUTED);
        EXPECT_TRUE(find_text(footer, "인증·게임 수정은 네이티브 보안 엔진에서 처리"));
    }
}

// Every text of `node`, joined by blanks: a line as the user reads it across its parts.
std::string line_of(const Node& node) {
    std::string line;
    for (const std::string& text : texts(node)) line += (line.empty() ? "" : " ") + text;
    return line;
}

TEST(Shell, ALongActionIsNamedOnEveryScreenAndMarksTheEntryOfItsScreen) {
    const std::string path = "C:/Games/Tacticool";
    const struct {
        const char* name;
        bool ClientState::*running;  // nothing runs without one
        const char* line;            // the footer's account of it, after the sign-in state
        int busy_tab;                // -1: none
    } cases[] = {
        {"idle", nullptr, "", -1},
        {"patch", &ClientState::patch_running, "패치 설치 진행 중 · C:/Games/Tacticool", 2},
        {"rollback", &ClientState::downgrade_running, "되돌리기 진행 중 · C:/Games/Tacticool", 2},
        {"client update", &ClientState::client_running, "클라이언트 업데이트 진행 중", 4},
    };
    const std::string tagline = "인증·게임 수정은 네이티브 보안 엔진에서 처리";
    RecordingIntents intents;
    for (const auto& c : cases) {
        for (bool mobile : {false, true}) {
            for (int tab = 0; tab < 5; ++tab) {
                SCOPED_TRACE(std::string(c.name) + (mobile ? " narrow, screen " : " wide, screen ") + std::to_string(tab));
                ClientState s = on_screen(ready(), tab);
                s.mobile = mobile;
                if (c.running) {
                    s.*c.running = true;
                    s.busy = true;
                }
                const Node root = views::layout(s, intents);
                // Below the centre, outside its scrolled column.
                const Node& footer = root.children.at(mobile ? 2 : 1);

                // One line, so the screen above keeps its height; the narrow window drops the tagline.
                if (c.running) {
                    EXPECT_FALSE(footer.children.at(0).wrap) << "never a second line";
                }
                const bool tagline_shown = !c.running || !mobile;
                EXPECT_EQ(line_of(footer), "기기 인증 활성" + std::string(*c.line ? " " : "") + c.line +
                                               (tagline_shown ? " " + tagline : ""));
                EXPECT_EQ(has_spinner(footer), c.running != nullptr);
                EXPECT_FALSE(shows_text_containing(content_column(root), "진행 중 ·")) << "nothing in the screen's column";
                if (const Node* shown = find_text(footer, path)) {
                    EXPECT_EQ(shown->elide, ui::Elide::middle) << "a long path loses its middle";
                    EXPECT_TRUE(shown->expand) << "and takes only the room the line leaves";
                }

                for (int entry = 0; entry < 5; ++entry) {
                    SCOPED_TRACE(kLabels[entry]);
                    const bool busy = entry == c.busy_tab;
                    if (mobile) {
                        const ui::Destination& destination = must(find_navigation_bar(root)).destinations.at(entry);
                        EXPECT_EQ(destination.busy, busy);
                        EXPECT_EQ(destination.description, busy ? "진행 중" : "");
                    } else {
                        const Node& item = must(find_clickable(root, kLabels[entry]));
                        EXPECT_EQ(has_spinner(item), busy);
                        EXPECT_EQ(item.description, busy ? "진행 중" : "");
                        EXPECT_EQ(first_text(item), kLabels[entry]) << "its name stays the label";
                    }
                }
            }
        }
    }
}

TEST(Shell, OfflinePanelExplainsPerPlatformOnEveryScreen) {
    const struct {
        Platform platform;
        const char* explanation;
        const char* platform_line;
    } cases[] = {
        {Platform::windows,
         "네이티브 VELTRANO.Client.exe 브리지가 연결되지 않았습니다. 로그인과 패치 기능을 안전하게 비활성화했습니다.",
         "VELTRANO · WINDOWS"},
        {Platform::other,
         "Android는 현재 화면 미리보기 단계입니다. 기기 인증 및 실제 게임 패치용 Android 네이티브 연동이 아직 제공되지 "
         "않습니다.",
         "VELTRANO · ANDROID / PREVIEW"},
    };
    RecordingIntents intents;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform_line);
        for (int tab = 0; tab < 5; ++tab) {
            SCOPED_TRACE(tab);
            const Node root = views::layout(on_screen(without_backend(c.platform), tab), intents);
            const Node& content = content_column(root);
            EXPECT_EQ(headline(root).children.at(2).value, c.platform_line);
            EXPECT_TRUE(find_text(root, "안전한 비활성 상태"));
            const Node* offline = offline_panel(content.children.at(2));
            ASSERT_NE(offline, nullptr) << "on the screen itself";
            EXPECT_EQ(offline->background, "#262435");
            EXPECT_EQ(offline->border, (ui::Border{{1, 1, 1, 1}, "#54485A"}));
            EXPECT_TRUE(find_text(*offline, c.explanation));
            const auto marks = icons(*offline);
            ASSERT_EQ(marks.size(), 1u);
            EXPECT_EQ(marks[0]->icon, "CLOUD_OFF");
            EXPECT_EQ(marks[0]->color, theme::AMBER);
        }
    }
}

TEST(Shell, NoOfflinePanelWithABackend) {
    RecordingIntents intents;
    for (int tab = 0; tab < 5; ++tab) {
        EXPECT_EQ(offline_panel(views::layout(on_screen(with_backend(), tab), intents)), nullptr) << tab;
    }
}

}  // namespace
}  // namespace veltrano
