// The window shell: headline, wide and narrow layouts, navigation, notice banner, footer and the
// offline panel.

#include "tests/views/view_queries.hpp"

namespace veltrano {
namespace {

using namespace veltrano::testing;

class Shell : public ViewTest {
protected:
    const Node& headline() { return content_column(screen())->children.at(0); }
};

const char* const kLabels[] = {"홈", "게임 관리", "패치", "계정 센터", "설정"};
const char* const kIcons[] = {"DASHBOARD_OUTLINED", "SPORTS_ESPORTS", "DOWNLOAD_OUTLINED", "ACCOUNT_CIRCLE_OUTLINED",
                              "SETTINGS_OUTLINED"};
const char* const kTitles[] = {"통합 제어 센터", "게임 설치 탐색", "서명된 패치 관리", "계정과 기기 인증",
                               "클라이언트 환경 설정"};

TEST_F(Shell, HeadlineNumbersAndTitlesEachScreen) {
    const struct {
        int tab;
        const char* number;
        const char* title;
    } cases[] = {
        {0, "CONTROL CENTER / 01", "통합 제어 센터"},   {1, "CONTROL CENTER / 02", "게임 설치 탐색"},
        {2, "CONTROL CENTER / 03", "서명된 패치 관리"}, {3, "CONTROL CENTER / 04", "계정과 기기 인증"},
        {4, "CONTROL CENTER / 05", "클라이언트 환경 설정"},
    };
    for (bool narrow : {false, true}) {
        make(true, narrow ? 700 : 1280, 800);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.title) + (narrow ? " narrow" : " wide"));
            ui().switch_to(c.tab);
            const Node& head = headline();
            ASSERT_EQ(head.children.size(), 3u);
            EXPECT_EQ(head.children[0].value, c.number);
            EXPECT_EQ(head.children[0].color, theme::CYAN);
            EXPECT_EQ(head.children[1].value, c.title);
            EXPECT_EQ(head.children[1].size, narrow ? 23 : 29);
            EXPECT_TRUE(head.children[1].bold);
            EXPECT_EQ(head.children[2].value, "VELTRANO · WINDOWS");
        }
    }
}

TEST_F(Shell, WideLayoutIsSidebarAndCentreAboveTheFooter) {
    for (int height : {420, 800}) {
        SCOPED_TRACE(height);
        make(true, 1280, height);
        const Node& root = screen();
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
    make(true, 1280, 420);
    EXPECT_EQ(screen().children[0].height, 362);
}

TEST_F(Shell, SidebarListsTheScreensAndMarksTheActiveOne) {
    auto& ui = make();
    ui.switch_to(2);
    const Node& sidebar = screen().children.at(0).children.at(0);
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

TEST_F(Shell, NarrowLayoutHasBrandBarCentreFooterAndBottomBarButNoSidebar) {
    auto& ui = make(true, 700, 800);
    ui.switch_to(3);
    const Node& root = screen();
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

TEST_F(Shell, NoticeBannerAboveTheScreen) {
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& ui = make();
        ui.switch_to(1);
        const std::size_t without = content_column(screen())->children.size();
        ui.inform(c.text, c.error);
        const Node& content = *content_column(screen());
        ASSERT_EQ(content.children.size(), without + 1);
        const Node& banner = content.children[2];
        EXPECT_EQ(banner.background, c.background);
        EXPECT_EQ(banner.border, (ui::Border{{1, 1, 1, 1}, c.border}));
        const Node* line = find_text(banner, c.text);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->color, c.text_color);
        const auto icons = find_all(banner, [](const Node& n) { return n.kind == Kind::icon; });
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_EQ(icons[0]->icon, "INFO_OUTLINE");
        EXPECT_EQ(icons[0]->color, c.icon);
        EXPECT_EQ(first_text(content.children[3]), "01  /  설치 경로 탐색") << "the screen follows the banner";
    }
}

TEST_F(Shell, EmptyNoticeLeavesNoBannerAndNoSpace) {
    make();
    const Node& content = *content_column(screen());
    ASSERT_EQ(content.children.size(), 4u);
    EXPECT_EQ(content.children[1].kind, Kind::spacer);
    EXPECT_EQ(content.children[1].height, 4);
    EXPECT_EQ(first_text(content.children[2]), "VELTRANO") << "the home screen right after the spacer";
    EXPECT_EQ(content.children[3].height, 20);
}

TEST_F(Shell, FooterFollowsTheSignIn) {
    const struct {
        const char* name;
        bool available;
        const char* status;
        bool signed_in;
    } cases[] = {
        {"no backend", false, R"({"authorized": true})", false},
        {"available, not authorised", true, R"({"identity": "pilot"})", false},
        {"signed in", true, R"({"authorized": true})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& ui = make(c.available);
        ui.state.status = read_status(Json::parse(c.status));
        const Node& footer = rendered().children.back();
        const auto icons = find_all(footer, [](const Node& n) { return n.kind == Kind::icon; });
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_EQ(icons[0]->icon, c.signed_in ? "CHECK_CIRCLE_OUTLINE" : "CLOUD_OFF");
        EXPECT_EQ(icons[0]->color, c.signed_in ? theme::GREEN : theme::AMBER);
        const Node* state = find_text(footer, c.signed_in ? "기기 인증 활성" : "안전한 비활성 상태");
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->color, c.signed_in ? theme::GREEN : theme::MUTED);
        EXPECT_TRUE(find_text(footer, "인증·게임 수정은 네이티브 보안 엔진에서 처리"));
    }
}

TEST_F(Shell, BridgeFailureTurnsTheFooterToSignedOut) {
    auto& ui = make();
    ui.state.status = read_status(Json::parse(R"({"authorized": true})"));
    ASSERT_TRUE(find_text(rendered(), "기기 인증 활성"));
    bridge().fail("status", FakeBridge::Kind::unavailable, "네이티브 브리지와 통신할 수 없습니다.");
    run(ui.refresh_account());
    EXPECT_TRUE(find_text(screen(), "안전한 비활성 상태"));
    EXPECT_FALSE(find_text(screen(), "기기 인증 활성"));
}

TEST_F(Shell, OfflinePanelExplainsPerPlatformOnEveryScreen) {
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform_line);
        ui::testing::HeadlessPage page;
        VeltranoUI ui(page, c.platform, std::make_unique<FakeBridge>(false));
        for (int tab = 0; tab < 5; ++tab) {
            SCOPED_TRACE(tab);
            ui.switch_to(tab);
            const Node& root = page.tree();
            EXPECT_EQ(content_column(root)->children.at(0).children.at(2).value, c.platform_line);
            EXPECT_TRUE(find_text(root, "안전한 비활성 상태"));
            const Node* offline = offline_panel(active_screen(root));
            ASSERT_NE(offline, nullptr);
            EXPECT_EQ(offline->background, "#262435");
            EXPECT_EQ(offline->border, (ui::Border{{1, 1, 1, 1}, "#54485A"}));
            EXPECT_TRUE(find_text(*offline, c.explanation));
            const auto icons = find_all(*offline, [](const Node& n) { return n.kind == Kind::icon; });
            ASSERT_EQ(icons.size(), 1u);
            EXPECT_EQ(icons[0]->icon, "CLOUD_OFF");
            EXPECT_EQ(icons[0]->color, theme::AMBER);
        }
    }
}

TEST_F(Shell, NoOfflinePanelWithABackend) {
    auto& ui = make();
    for (int tab = 0; tab < 5; ++tab) {
        ui.switch_to(tab);
        EXPECT_EQ(offline_panel(screen()), nullptr) << tab;
    }
}

TEST_F(Shell, NavigationSwitchesScreensClearsTheNoticeAndDisarms) {
    const struct {
        const char* name;
        bool narrow;
        int from, to;
    } cases[] = {
        {"sidebar to another screen", false, 0, 2},
        {"sidebar item already shown", false, 4, 4},
        {"bottom bar to another screen", true, 1, 3},
        {"bottom bar destination already shown", true, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& ui = make(true, c.narrow ? 700 : 1280, 800);
        ui.switch_to(c.from);
        ui.state.patch_armed = ui.state.downgrade_armed = ui.state.client_armed = true;
        ui.inform("요청이 거부되었습니다.", true);
        if (c.narrow) {
            const Node bar = must(find_navigation_bar(screen()));
            navigate(bar, c.to);
        } else {
            press_copy(find_clickable(screen(), kLabels[c.to]));
        }
        EXPECT_EQ(ui.state.active_tab, c.to);
        EXPECT_FALSE(ui.state.patch_armed || ui.state.downgrade_armed || ui.state.client_armed);
        EXPECT_FALSE(find_text(screen(), "요청이 거부되었습니다.")) << "the banner is gone";
        EXPECT_EQ(content_column(screen())->children.at(0).children.at(1).value, kTitles[c.to]);
    }
}

}  // namespace
}  // namespace veltrano
