// The preferences screen: the automatic-update switch, the client's own update, its result banner
// and the connection details.

#include "controller/endpoints.hpp"
#include "tests/views/view_queries.hpp"
#include "views/screens.hpp"

#include <functional>

namespace veltrano {
namespace {

using namespace veltrano::testing;
using Change = std::function<void(ClientState&)>;

constexpr const char* kSwitch = "게임 종료 후 자동 업데이트 사용";
constexpr const char* kUpdate = "업데이트 후 재시작 설치";
constexpr const char* kUpdateArmed = "재시작 설치 최종 확인 · 실행";
constexpr const char* kUpdateRunning = "업데이트 후 재시작 설치 진행 중...";
constexpr const char* kRestart = "지금 재시작하고 설치";
constexpr const char* kUpdatePanel = "VELTRANO 클라이언트 업데이트";
constexpr const char* kCheckFirst = "먼저 클라이언트 업데이트를 확인하세요.";
constexpr const char* kReadyHint = "업데이트 확인 후 재시작 설치를 누르면 최종 확인 단계로 진행합니다.";

// A checked client release as the views read it.
ClientRelease client(Flag available, Shown version, Shown current) {
    ClientRelease release;
    release.available = available;
    release.version = std::move(version);
    release.current = std::move(current);
    return release;
}

class Preferences : public ::testing::Test {
protected:
    Node preferences_after(const Change& change, bool available = true) {
        ClientState s = on_screen(available ? with_backend() : without_backend(), 4);
        change(s);
        return views::preferences(s, intents);
    }
    RecordingIntents intents;
};

TEST_F(Preferences, ClientUpdateStates) {
    const struct {
        const char* name;
        ClientRelease client_latest;
        Change change;
        std::string hint;
        const char* current;
        const char* available;
        bool green;
        const char* button;
        const char* button_state;
    } cases[] = {
        {"before any check", client(Flag::unset, {}, {}), [](ClientState&) {}, kCheckFirst, "확인 전", "조회 전", false, kUpdate, "disabled"},
        {"nothing published", client(Flag::no, {}, "0.1.8"), [](ClientState&) {},
         "운영 서버에 서명된 클라이언트 업데이트가 없습니다.", "0.1.8", "게시 없음", false, kUpdate, "disabled"},
        {"nothing published but a version came along", client(Flag::no, "0.1.9", {}),
         [](ClientState&) {}, "운영 서버에 서명된 클라이언트 업데이트가 없습니다.", "확인 전", "0.1.9", false, kUpdate,
         "disabled"},
        {"available not exactly true", client(Flag::other, "0.1.9", "0.1.8"),
         [](ClientState&) {}, kCheckFirst, "0.1.8", "0.1.9", false, kUpdate, "disabled"},
        {"update ready", client(Flag::yes, "0.1.9", "0.1.8"), [](ClientState&) {},
         kReadyHint, "0.1.8", "0.1.9", false, kUpdate, "enabled"},
        {"available without a version", client(Flag::yes, {}, "0.1.8"), [](ClientState&) {}, kReadyHint,
         "0.1.8", "조회 전", false, kUpdate, "enabled"},
        {"both placeholders do not count as up to date", client(Flag::yes, "확인 전", {}),
         [](ClientState&) {}, kReadyHint, "확인 전", "확인 전", false, kUpdate, "enabled"},
        {"armed", client(Flag::yes, "0.1.9", "0.1.8"),
         [](ClientState& s) { s.client_armed = true; }, "최종 확인을 누르면 설치 파일을 검증하고 재시작합니다.", "0.1.8",
         "0.1.9", false, kUpdateArmed, "enabled"},
        {"up to date", client(Flag::yes, "0.1.8", "0.1.8"), [](ClientState&) {},
         "이미 최신 클라이언트(0.1.8)입니다.", "0.1.8", "0.1.8", true, kUpdate, "enabled"},
        {"running", client(Flag::yes, "0.1.9", "0.1.8"),
         [](ClientState& s) { s.busy = s.client_running = true; },
         "클라이언트 업데이트를 다운로드·검증 중입니다. 완료될 때까지 기다리세요.", "0.1.8", "0.1.9", false, kUpdateRunning,
         "disabled"},
        {"staged", client(Flag::yes, "0.1.9", "0.1.8"),
         [](ClientState& s) { s.client_staged = "0.1.9"; },
         "0.1.9 설치 파일 검증 완료. 재시작하면 스텔스 설치 후 자동 실행됩니다.", "0.1.8", "0.1.9", false, kUpdate,
         "enabled"},
        {"staged outranks up to date", client(Flag::yes, "0.1.9", "0.1.9"),
         [](ClientState& s) { s.client_staged = "0.1.9"; },
         "0.1.9 설치 파일 검증 완료. 재시작하면 스텔스 설치 후 자동 실행됩니다.", "0.1.9", "0.1.9", true, kUpdate,
         "enabled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Node screen = preferences_after([&](ClientState& s) {
            s.client_latest = c.client_latest;
            c.change(s);
        });
        const Node* hint = last_item(screen, kUpdatePanel);
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->value, c.hint);
        EXPECT_EQ(hint->color, theme::AMBER);
        EXPECT_EQ(must(tile_value(screen, "현재 클라이언트")).value, c.current);
        const Node& available = must(tile_value(screen, "사용 가능 버전"));
        EXPECT_EQ(available.value, c.available);
        EXPECT_EQ(available.color, c.green ? theme::GREEN : theme::WHITE);
        EXPECT_EQ(button_state(screen, c.button), c.button_state);
        EXPECT_EQ(spinner_beside(screen, c.button), std::string(c.button) == kUpdateRunning);
    }
}

TEST_F(Preferences, WithoutBackend) {
    const Node screen =
        preferences_after([](ClientState& s) { s.settings.auto_update = false; }, false);
    EXPECT_EQ(block_heads(screen),
              (std::vector<std::string>{"네이티브 연결 필요", "자동 업데이트", kUpdatePanel, "연결 정보"}));
    const Node* toggle = find_switch(screen, kSwitch);
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->on);
    EXPECT_FALSE(is_enabled(*toggle));
    for (const char* label : {"설정 다시 불러오기", "클라이언트 업데이트 확인", kUpdate}) {
        EXPECT_EQ(button_state(screen, label), "disabled") << label;
    }
    EXPECT_EQ(must(tile_value(screen, "현재 클라이언트")).value, "확인 전");
    EXPECT_EQ(must(tile_value(screen, "사용 가능 버전")).value, "조회 전");
    EXPECT_EQ(must(last_item(screen, kUpdatePanel)).value, kCheckFirst);
    EXPECT_EQ(button_state(screen, "계정 센터"), "enabled");
}

TEST_F(Preferences, SwitchShowsTheStoredSettingAndAsksForTheOtherPosition) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        const Node screen = preferences_after([&](ClientState& s) { s.settings.auto_update = on; });
        const Node& toggle = must(find_switch(screen, kSwitch));
        EXPECT_EQ(toggle.on, on);
        EXPECT_TRUE(is_enabled(toggle));
        EXPECT_EQ(toggle.active_color, theme::CYAN);
        flip(toggle, !on);
        EXPECT_EQ(intents.take(), std::vector<std::string>{on ? "toggle_auto(false)" : "toggle_auto(true)"});
    }
}

TEST_F(Preferences, AnotherRequestOrTheCloseDisablesEveryBackendControlAndKeepsTheUpdateLabel) {
    const struct {
        const char* name;
        bool busy, closing, armed, on;
    } cases[] = {
        {"another request", true, false, false, false},
        {"another request while armed", true, false, true, true},
        {"closing", false, true, false, true},
        {"closing while armed", false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Node screen = preferences_after([&](ClientState& s) {
            s.client_latest = client(Flag::yes, "0.1.9", "0.1.8");
            s.client_staged = "0.1.9";
            s.settings.auto_update = c.on;
            s.client_armed = c.armed;
            s.busy = c.busy;
            s.closing = c.closing;
        });
        EXPECT_EQ(button_state(screen, c.armed ? kUpdateArmed : kUpdate), "disabled");
        EXPECT_FALSE(has_spinner(screen));
        for (const char* label : {"설정 다시 불러오기", "클라이언트 업데이트 확인", kRestart}) {
            EXPECT_EQ(button_state(screen, label), "disabled") << label;
        }
        const Node& toggle = must(find_switch(screen, kSwitch));
        EXPECT_FALSE(is_enabled(toggle));
        EXPECT_EQ(toggle.on, c.on) << "the stored position stays while it cannot change";
        EXPECT_EQ(button_state(screen, "계정 센터"), "enabled");
    }
}

TEST_F(Preferences, ButtonsAskForTheirIntents) {
    const struct {
        bool armed;
        const char* label;
        const char* asked;
    } cases[] = {
        {false, "설정 다시 불러오기", "refresh_settings()"},
        {false, "클라이언트 업데이트 확인", "check_client()"},
        {false, kUpdate, "apply_client_update()"},
        {true, kUpdateArmed, "apply_client_update()"},
        {false, kRestart, "restart_client_update()"},
        {false, "계정 센터", "open_portal()"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Node screen = preferences_after([&](ClientState& s) {
            s.client_latest = client(Flag::yes, "0.1.9", "0.1.8");
            s.client_staged = "0.1.9";
            s.client_armed = c.armed;
        });
        const Node& button = must(find_button(screen, c.label));
        EXPECT_EQ(button.two_step, std::string(c.asked) == "apply_client_update()") << "confirmed by a second press";
        press(button);
        EXPECT_EQ(intents.take(), std::vector<std::string>{c.asked});
    }
}

TEST_F(Preferences, RestartButtonOnlyWhileAVersionIsStaged) {
    const struct {
        const char* name;
        const char* staged;
        bool busy;
        const char* state;
    } cases[] = {
        {"nothing staged", "", false, "absent"},
        {"staged", "0.1.9", false, "enabled"},
        {"staged while a request runs", "0.1.9", true, "disabled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Node screen = preferences_after([&](ClientState& s) {
            s.client_latest = client(Flag::yes, "0.1.9", "0.1.8");
            s.client_staged = c.staged;
            s.busy = c.busy;
        });
        EXPECT_EQ(button_state(screen, kRestart), c.state);
    }
}

TEST_F(Preferences, ResultBannerBetweenTheAutomaticAndTheClientUpdatePanels) {
    const struct {
        const char* result;
        bool ok;
        std::vector<std::string> heads;
        const char* icon;
        const char* background;
    } cases[] = {
        {"", true, {"자동 업데이트", kUpdatePanel, "연결 정보"}, "", ""},
        {"✓ 0.1.9 검증 완료", true, {"자동 업데이트", "✓ 0.1.9 검증 완료", kUpdatePanel, "연결 정보"}, "CHECK_CIRCLE", "#12362A"},
        {"✗ 재시작 실패", false, {"자동 업데이트", "✗ 재시작 실패", kUpdatePanel, "연결 정보"}, "ERROR_OUTLINE", "#38202F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        const Node screen = preferences_after([&](ClientState& s) {
            s.last_client_result = c.result;
            s.last_client_ok = c.ok;
        });
        EXPECT_EQ(block_heads(screen), c.heads);
        const Node* banner = banner_of(screen, ui::News::result);
        if (c.result[0] == '\0') {
            EXPECT_EQ(banner, nullptr);
            continue;
        }
        ASSERT_EQ(banner, &screen.children.at(1));
        // Green for success, red for failure, as the patch's.
        EXPECT_EQ(banner->background, c.background);
        const auto marks = icons(*banner);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0]->icon, c.icon);
        EXPECT_EQ(marks[0]->color, c.ok ? theme::GREEN : theme::RED);
        ClientState s;
        s.last_client_result = c.result;
        s.last_client_ok = c.ok;
        EXPECT_EQ(texts(views::client_result_banner(s)), std::vector<std::string>{c.result});
    }
}

TEST_F(Preferences, ConnectionTilesShowTheHostsAtContentWidth) {
    const Node screen = preferences_after([](ClientState&) {});
    const struct {
        const char* label;
        const char* host;
    } cases[] = {{"보안 인증 서버", AUTH_HOST}, {"계정 관리", PORTAL_HOST}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Node* value = tile_value(screen, c.label);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->value, c.host);
        EXPECT_EQ(value->color, theme::WHITE);
        // The tile sits in a plain row of its own, not in a twelve-column row.
        const Node* tile = parent_of(screen, parent_of(screen, value));
        const Node* holder = parent_of(screen, tile);
        ASSERT_TRUE(tile && holder);
        EXPECT_EQ(holder->kind, Kind::row);
        EXPECT_EQ(holder->children.size(), 1u);
    }
    EXPECT_NE(std::string(PORTAL_URL).find(PORTAL_HOST), std::string::npos);
}

}  // namespace
}  // namespace veltrano
