// Text from the backend is shown as it is and never rearranged: bidirectional controls show as
// what they are, line breaks do not break single-line places, and what goes back to the backend is
// byte for byte what it gave.

#include "tests/views/view_queries.hpp"
#include "ui/shown_text.hpp"

namespace veltrano {
namespace {

using namespace veltrano::testing;

const std::string kRlo = "\u202E";  // right-to-left override
const std::string kPdf = "\u202C";  // pop directional formatting

class BackendText : public ViewTest {};

TEST(ShownText, EveryBidirectionalControlIsWrittenOut) {
    for (const char32_t cp : {0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069, 0x200E, 0x200F,
                              0x061C}) {
        const std::string control = QString::fromUcs4(&cp, 1).toStdString();
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
        EXPECT_EQ(ui::reveal_controls("a" + control + "b"), "a⟨" + std::string(name) + "⟩b");
    }
    EXPECT_EQ(ui::reveal_controls("한글 · C:\\Games\\é"), "한글 · C:\\Games\\é") << "everything else is kept";
    EXPECT_EQ(ui::one_line("a\nb\r\nc\rd\u2028e"), "a b c d e");
    EXPECT_EQ(ui::few_blank_lines("\n \nfirst\n\n\n\t\nsecond\nthird\n\n"), "first\n\nsecond\nthird");
    EXPECT_EQ(ui::few_blank_lines(std::string(240, '\n')), "");
}

TEST(ShownText, FormattingCharactersThatShowNothingAreWrittenOutAndFound) {
    for (const char32_t cp : {0x00AD, 0x180E, 0x200B, 0x200C, 0x200D, 0x2060, 0x2064, 0x206A, 0x206F, 0xFEFF, 0xE0001,
                              0xE007F, 0x202E, 0x061C}) {
        // fromUcs4 would take a leading U+FEFF for a byte order mark and drop it.
        const std::string hidden = cp > 0xFFFF ? QString::fromUcs4(&cp, 1).toStdString()
                                               : QString(QChar(static_cast<char16_t>(cp))).toStdString();
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
        EXPECT_EQ(ui::reveal_controls("a" + hidden + "b"), "a⟨" + std::string(name) + "⟩b");
        EXPECT_TRUE(ui::has_hidden_controls("demo" + hidden + "@veltrano.test")) << name;
    }
    for (const char* shown : {"demo@veltrano.test", "김철수", "C:\\Games\\é", "", "a b\tc"}) {
        EXPECT_FALSE(ui::has_hidden_controls(shown)) << shown;
    }
}

TEST_F(BackendText, TheIdentityFieldNamesWhatItHoldsThatWouldNotShowAndSendsItAsItIs) {
    auto& ui = ready();
    ui.state.status = read_status(Json::parse(R"({"authorized": false})"));
    const std::string identity = "user" + kRlo + "moc.evil@demo";
    const std::string note = "보이지 않는 제어 문자가 들어 있습니다: user⟨U+202E⟩moc.evil@demo";
    ui.identity.edit(identity);
    settle();
    const Node& account = open(3);
    const Node* field = find_slot(account, ui::SlotKind::text_field);
    ASSERT_NE(field, nullptr);
    EXPECT_NE(find_text(account, note), nullptr) << "beside the field";
    EXPECT_EQ(field->slot_style.description, note) << "and for assistive technology";

    ui.password.set_text("123456789012");
    press_copy(find_button(account, "보안 로그인"));
    settle();
    ASSERT_FALSE(bridge().calls.empty());
    EXPECT_EQ(bridge().calls.at(0).args["identity"], identity) << "what goes out is what the field holds";

    ui.identity.edit("demo@veltrano.test");
    settle();
    const Node& plain = open(3);
    EXPECT_EQ(find_text(plain, note), nullptr);
    EXPECT_EQ(must(find_slot(plain, ui::SlotKind::text_field)).slot_style.description, "");
}

TEST_F(BackendText, ControlsShowVisiblyWherePathsVersionsNamesAndIdentitiesStand) {
    auto& ui = ready();
    const std::string path = "C:/Games/" + kRlo + "exe.tacticool" + kPdf + "/x";
    const std::string shown_path = "C:/Games/⟨U+202E⟩exe.tacticool⟨U+202C⟩/x";
    ui.state.games = {{"Tacti" + kRlo + "cool", path}};
    ui.state.selected_game = path;
    ui.state.status.identity = "pilot" + kRlo + "moc.liame";
    ui.state.latest = read_release(Json::parse(R"({"available": true, "version": "\u202e1.0.2\u202c"})"));
    ui.state.settings.installed_version = kRlo + "1.0.1";

    const Node& games = open(1);
    EXPECT_NE(find_text(games, shown_path), nullptr);
    EXPECT_EQ(must(find_dropdown(games, "확인된 게임 설치 경로")).options.at(0).text,
              "Tacti⟨U+202E⟩cool  ·  " + shown_path);
    EXPECT_EQ(must(find_dropdown(games, "확인된 게임 설치 경로")).options.at(0).key, path) << "the key stays raw";

    const Node& updates = open(2);
    EXPECT_EQ(must(tile_value(updates, "사용 가능 버전")).value, "⟨U+202E⟩1.0.2⟨U+202C⟩");
    EXPECT_EQ(must(tile_value(updates, "현재 설치 버전")).value, "⟨U+202E⟩1.0.1");
    EXPECT_NE(find_text(updates, shown_path), nullptr);

    const Node& account = open(3);
    EXPECT_EQ(must(tile_value(account, "계정")).value, "pilot⟨U+202E⟩moc.liame");

    for (const Node* text : find_all(screen(), [](const Node& n) { return n.kind == Kind::text; })) {
        EXPECT_EQ(text->value.find(kRlo), std::string::npos) << text->value;
    }

    // What goes back is what came.
    press_copy(find_button(open(2), "확인 후 설치 실행"));
    press_copy(find_button(active_screen(screen()), "설치 최종 확인 · 실행"));
    settle();
    ASSERT_EQ(bridge().calls.size(), 2u);
    EXPECT_EQ(bridge().calls.at(0).args["path"], path);
}

TEST_F(BackendText, LineBreaksDoNotBreakSingleLinePlacesOrStretchBanners) {
    auto& ui = ready();
    ui.state.games = {{"Tacticool\nBeta", "C:/Games/Tacticool\n2"}};
    ui.state.selected_game = "C:/Games/Tacticool\n2";
    ui.state.settings.installed_version = "2.1\n\n(hotfix)";
    const Node& games = open(1);
    EXPECT_EQ(must(find_dropdown(games, "확인된 게임 설치 경로")).options.at(0).text,
              "Tacticool Beta  ·  C:/Games/Tacticool 2");
    EXPECT_NE(find_text(games, "C:/Games/Tacticool 2"), nullptr);
    EXPECT_EQ(must(tile_value(open(2), "현재 설치 버전")).value, "2.1  (hotfix)");

    ui.inform(std::string(120, '\n') + "거부" + std::string(120, '\n') + "됨\n\n\n", true);
    EXPECT_NE(find_text(screen(), "거부\n\n됨"), nullptr) << "at most one blank line in a row, none around";
}

TEST_F(BackendText, ClosingDuringARequestSaysSoAndStopsEveryAction) {
    auto& ui = ready();
    ui.switch_to(2);
    bridge().hold("patch");
    run(ui.apply_patch());
    auto patching = ui.apply_patch();
    settle();
    auto closing = ui.shutdown();
    EXPECT_EQ(ui.state.notice, "작업이 끝나면 창을 닫습니다.");
    EXPECT_FALSE(ui.state.notice_error);
    for (int tab = 0; tab < 5; ++tab) {
        ui.state.active_tab = tab;  // looked at as they are, without a switch
        for (const Node* button : find_all(rendered(), [](const Node& n) { return n.kind == Kind::button; })) {
            static const std::vector<std::string> not_backend{"내 계정 상태", "게임 탐색", "패치 관리", "웹 대시보드",
                                                              "웹 계정 센터 열기", "업데이트로 이동", "계정 센터"};
            if (std::find(not_backend.begin(), not_backend.end(), button->value) != not_backend.end()) continue;
            EXPECT_FALSE(is_enabled(*button)) << button->value << " on screen " << tab;
        }
    }
    EXPECT_FALSE(is_enabled(must(find_switch(active_screen(rendered()), "게임 종료 후 자동 업데이트 사용"))));
    bridge().release();
    await(std::move(patching));
    await(std::move(closing));
    EXPECT_EQ(bridge().closes, 1);
    EXPECT_EQ(bridge().ops(), (std::vector<std::string>{"patch"})) << "nothing more starts after the close";
}

}  // namespace
}  // namespace veltrano
