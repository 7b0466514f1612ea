// Text from the backend is shown as it is and never rearranged: bidirectional controls show as
// what they are, line breaks do not break single-line places, and what goes back to the backend is
// byte for byte what it gave.

#include "tests/views/view_queries.hpp"
#include "ui/shown_text.hpp"
#include "views/screens.hpp"

#include <QString>

#include <algorithm>
#include <cstdio>

namespace veltrano {
namespace {

using namespace veltrano::testing;

// The escape keeps the invisible character out of the source, where the raw one would reorder the
// rest of the line in an editor.
const std::string kRlo = "\u202E";  // right-to-left override
const std::string kPdf = "\u202C";  // pop directional formatting

// Each control is placed between two letters, so the check also catches a neighbour that gets
// swallowed: U+061C between a and b has to come out as a⟨U+061C⟩b.
TEST(ShownText, EveryBidirectionalControlIsWrittenOut) {
    for (const char32_t cp : {0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069, 0x200E, 0x200F,
                              0x061C}) {
        const std::string control = QString::fromUcs4(&cp, 1).toStdString();
        char name[16];
        // The width is a minimum of four digits with zero padding, so 0x061C becomes U+061C; 16
        // bytes leave room for longer code points as well.
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
        EXPECT_EQ(ui::reveal_controls("a" + control + "b"), "a⟨" + std::string(name) + "⟩b");
    }
    EXPECT_EQ(ui::reveal_controls("한글 · C:\\Games\\é"), "한글 · C:\\Games\\é") << "everything else is kept";
    // A carriage return followed by a line feed counts as one break and gives one space, not two;
    // a lone carriage return and the Unicode line separator U+2028 count as breaks too.
    EXPECT_EQ(ui::one_line("a\nb\r\nc\rd\u2028e"), "a b c d e");
    // Lines holding just a space or a tab count as blank. The leading ones go, the three between
    // first and second shrink to one, the single break before third stays, and the trailing ones
    // go.
    EXPECT_EQ(ui::few_blank_lines("\n \nfirst\n\n\n\t\nsecond\nthird\n\n"), "first\n\nsecond\nthird");
    // Text made of nothing but breaks has no line to keep, so the result is empty rather than one
    // blank line.
    EXPECT_EQ(ui::few_blank_lines(std::string(240, '\n')), "");
}

TEST(ShownText, FormattingCharactersThatShowNothingAreWrittenOutAndFound) {
    // The two values above 0xFFFF need a pair of UTF-16 units, which one QChar cannot hold, so
    // they take the fromUcs4 path below; the others fit in a single unit.
    for (const char32_t cp : {0x00AD, 0x180E, 0x200B, 0x200C, 0x200D, 0x2060, 0x2064, 0x206A, 0x206F, 0xFEFF, 0xE0001,
                              0xE007F, 0x202E, 0x061C}) {
        // fromUcs4 would take a leading U+FEFF for a byte order mark and drop it.
        const std::string hidden = cp > 0xFFFF ? QString::fromUcs4(&cp, 1).toStdString()
                                               : QString(QChar(static_cast<char16_t>(cp))).toStdString();
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
        EXPECT_EQ(ui::reveal_controls("a" + hidden + "b"), "a⟨" + std::string(name) + "⟩b");
        // Finding and writing out have to agree on the same characters. If one list grew without
        // the other, a control could be replaced on screen without being reported, or the reverse.
        EXPECT_TRUE(ui::has_hidden_controls("demo" + hidden + "@veltrano.test")) << name;
    }
    // The counterpart to the loop above: Hangul, accents, backslashes, a tab and the empty string
    // must not raise the alarm, or ordinary input would carry a warning.
    for (const char* shown : {"demo@veltrano.test", "김철수", "C:\\Games\\é", "", "a b\tc"}) {
        EXPECT_FALSE(ui::has_hidden_controls(shown)) << shown;
    }
}

TEST(BackendText, TheIdentityFieldNamesWhatItHoldsThatWouldNotShow) {
    RecordingIntents intents;
    const std::string note = "보이지 않는 제어 문자가 들어 있습니다: user⟨U+202E⟩moc.evil@demo";
    // The text goes into the field owned by the intents, not into the client state, so the account
    // view has to read it from there when it builds the note.
    intents.identity.set_text("user" + kRlo + "moc.evil@demo");
    const Node account = views::account(with_backend(), intents);
    const Node* field = find_slot(account, ui::SlotKind::text_field);
    ASSERT_NE(field, nullptr);
    const Node* beside = find_text(account, note);
    ASSERT_NE(beside, nullptr) << "beside the field";
    EXPECT_EQ(beside->color, theme::AMBER);
    EXPECT_EQ(field->slot_style.description, note) << "and for assistive technology";
    // Writing controls out is for display only. Replacing them in the field itself would change
    // the identity that is later sent.
    EXPECT_EQ(intents.identity.text(), "user" + kRlo + "moc.evil@demo") << "the field keeps what it holds";

    // The same intents are used again with plain text: the note depends on what the field holds at
    // the time of building, so it must be gone from the second tree.
    intents.identity.set_text("demo@veltrano.test");
    const Node plain = views::account(with_backend(), intents);
    EXPECT_FALSE(shows_text_containing(plain, "보이지 않는 제어 문자"));
    EXPECT_EQ(must(find_slot(plain, ui::SlotKind::text_field)).slot_style.description, "");
}

TEST(BackendText, ControlsShowVisiblyWherePathsVersionsNamesAndIdentitiesStand) {
    RecordingIntents intents;
    ClientState s = ready();
    const std::string path = "C:/Games/" + kRlo + "exe.tacticool" + kPdf + "/x";
    const std::string shown_path = "C:/Games/⟨U+202E⟩exe.tacticool⟨U+202C⟩/x";
    // The entry's second member is the path, and selected_game repeats it byte for byte; the
    // dropdown finds its selection by that equality, so the raw controls must be in both.
    s.games = {{"Tacti" + kRlo + "cool", path}};
    s.selected_game = path;
    // Here the override is never closed by a pop, unlike in the path, so writing out cannot depend
    // on finding a matching pair.
    s.status.identity = "pilot" + kRlo + "moc.liame";
    s.latest.version = kRlo + "1.0.2" + kPdf;
    s.settings.installed_version = kRlo + "1.0.1";

    const Node games = views::games(s, intents);
    EXPECT_NE(find_text(games, shown_path), nullptr);
    const Node& dropdown = must(find_dropdown(games, "확인된 게임 설치 경로"));
    EXPECT_EQ(dropdown.options.at(0).text, "Tacti⟨U+202E⟩cool  ·  " + shown_path);
    EXPECT_EQ(dropdown.options.at(0).key, path) << "the key stays raw";
    EXPECT_EQ(dropdown.selected_key, path);
    // Choosing passes the option's key on, not its text. With the shown text as key, the request
    // would name a path containing ⟨U+202E⟩, which the backend never listed.
    choose(dropdown, dropdown.options.at(0).key);
    EXPECT_EQ(intents.take(), std::vector<std::string>{"select_game(" + path + ")"}) << "what goes back is what came";

    const Node updates = views::updates(s, intents);
    EXPECT_EQ(must(tile_value(updates, "사용 가능 버전")).value, "⟨U+202E⟩1.0.2⟨U+202C⟩");
    EXPECT_EQ(must(tile_value(updates, "현재 설치 버전")).value, "⟨U+202E⟩1.0.1");
    EXPECT_NE(find_text(updates, shown_path), nullptr);

    const Node account = views::account(s, intents);
    EXPECT_EQ(must(tile_value(account, "계정")).value, "pilot⟨U+202E⟩moc.liame");

    for (int tab = 0; tab < 5; ++tab) {
        // The tree outlives the pointers into it.
        const Node window = views::layout(on_screen(s, tab), intents);
        // Only text nodes are searched, because the dropdown's key legitimately holds the raw
        // override. Running over five screens also catches places that the checks above do not
        // name.
        for (const Node* text : find_all(window, [](const Node& n) { return n.kind == Kind::text; })) {
            EXPECT_EQ(text->value.find(kRlo), std::string::npos) << text->value << " on screen " << tab;
        }
    }
}

TEST(BackendText, LineBreaksDoNotBreakSingleLinePlacesOrStretchBanners) {
    RecordingIntents intents;
    ClientState s = ready();
    s.games = {{"Tacticool\nBeta", "C:/Games/Tacticool\n2"}};
    s.selected_game = "C:/Games/Tacticool\n2";
    // Each break becomes one space and runs are not collapsed, so the two breaks here give two
    // spaces in the tile below.
    s.settings.installed_version = "2.1\n\n(hotfix)";
    const Node games = views::games(s, intents);
    EXPECT_EQ(must(find_dropdown(games, "확인된 게임 설치 경로")).options.at(0).text,
              "Tacticool Beta  ·  C:/Games/Tacticool 2");
    EXPECT_NE(find_text(games, "C:/Games/Tacticool 2"), nullptr);
    EXPECT_EQ(must(tile_value(views::updates(s, intents), "현재 설치 버전")).value, "2.1  (hotfix)");

    // The notice keeps its line structure, unlike the single-line places: 120 breaks in front
    // vanish, 120 in the middle become one blank line, and the three at the end vanish.
    s.notice = std::string(120, '\n') + "거부" + std::string(120, '\n') + "됨\n\n\n";
    s.notice_error = true;
    const Node root = views::layout(s, intents);
    const Node* banner = banner_of(root, ui::News::notice);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(texts(*banner), std::vector<std::string>{"거부\n\n됨"}) << "at most one blank line in a row, none around";
}

TEST(BackendText, WhileTheWindowClosesNoBackendControlCanBeUsedOnAnyScreen) {
    // What still works: moving between screens and the portal, which need no backend.
    static const std::vector<std::string> not_backend{"내 계정 상태", "게임 탐색", "패치 관리", "웹 대시보드",
                                                      "웹 계정 센터 열기", "업데이트로 이동", "계정 센터"};
    RecordingIntents intents;
    for (bool patching : {false, true}) {
        SCOPED_TRACE(patching ? "closing while a patch runs" : "closing");
        ClientState s = ready();
        s.client_latest.available = Flag::yes;
        s.client_staged = "0.1.9";
        s.closing = true;
        // In the first round both flags are false, so closing alone has to disable the controls;
        // in the second, a running patch must not change that outcome.
        s.busy = s.patch_running = patching;
        for (int tab = 0; tab < 5; ++tab) {
            const Node root = views::layout(on_screen(s, tab), intents);
            for (const Node* button : find_all(root, [](const Node& n) { return n.kind == Kind::button; })) {
                const bool free = std::find(not_backend.begin(), not_backend.end(), button->value) != not_backend.end();
                // The check works both ways: a listed button that is disabled fails just as an
                // unlisted one that is enabled does.
                EXPECT_EQ(is_enabled(*button), free) << button->value << " on screen " << tab;
            }
            for (const Node* control : find_all(root, [](const Node& n) {
                     return n.kind == Kind::dropdown || n.kind == Kind::switch_toggle;
                 })) {
                EXPECT_FALSE(is_enabled(*control)) << control->label << " on screen " << tab;
            }
        }
    }
}

}  // namespace
}  // namespace veltrano
