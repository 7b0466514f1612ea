// The palette and the control builders every screen is made of.

#include "tests/views/view_queries.hpp"
#include "views/builders.hpp"

namespace veltrano {
namespace {

using namespace veltrano::testing;
using namespace veltrano::views;

TEST(Palette, NamedColours) {
    const struct {
        const char* name;
        const char* value;
        const char* expected;
    } cases[] = {
        {"NAVY", theme::NAVY, "#070E1B"},       {"PANEL", theme::PANEL, "#101C30"},
        {"PANEL_ALT", theme::PANEL_ALT, "#12233B"}, {"OUTLINE", theme::OUTLINE, "#243953"},
        {"WHITE", theme::WHITE, "#F0F8FF"},     {"MUTED", theme::MUTED, "#95ADC7"},
        {"CYAN", theme::CYAN, "#46DBFF"},       {"BLUE", theme::BLUE, "#1D75E7"},
        {"GREEN", theme::GREEN, "#45E4AE"},     {"AMBER", theme::AMBER, "#FFD38F"},
        {"RED", theme::RED, "#FF8F9C"},
    };
    // The colours are character pointers, so EXPECT_STREQ is needed to compare their contents;
    // EXPECT_EQ would compare addresses.
    for (const auto& c : cases) EXPECT_STREQ(c.value, c.expected) << c.name;
}

TEST(Builders, TextDefaultsToSize14WhiteNormalWeight) {
    const Node plain = txt("값");
    EXPECT_EQ(plain.kind, Kind::text);
    EXPECT_EQ(plain.value, "값");
    EXPECT_EQ(plain.size, 14);
    EXPECT_EQ(plain.color, "#F0F8FF");
    EXPECT_FALSE(plain.bold);
    // The positional arguments are size, colour and bold, in that order.
    EXPECT_TRUE(txt("값", 18, theme::MUTED, true).bold);
}

TEST(Builders, ActionLooks) {
    // The first row settles the conflict between the flags: disabled beats primary, so a main
    // button that cannot be used loses its blue background and white label.
    const struct {
        const char* name;
        bool primary, disabled;
        const char* background;
        const char* label_color;
    } cases[] = {
        {"primary and disabled takes the disabled look", true, true, "#253247", theme::MUTED},
        {"disabled", false, true, "#253247", theme::MUTED},
        {"primary", true, false, theme::BLUE, theme::WHITE},
        {"neutral", false, false, theme::PANEL_ALT, theme::WHITE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop because the callback captures it by reference: every row counts
        // from zero, and the counter outlives the button that refers to it.
        int clicks = 0;
        const Node button = action("저장", [&] { ++clicks; }, {.icon = "REFRESH", .primary = c.primary, .disabled = c.disabled});
        EXPECT_EQ(button.kind, Kind::button);
        EXPECT_EQ(button.value, "저장");
        EXPECT_EQ(button.icon, "REFRESH");
        EXPECT_EQ(button.background, c.background);
        EXPECT_EQ(button.color, c.label_color);
        EXPECT_EQ(button.height, 44);
        EXPECT_EQ(button.radius, 11);
        EXPECT_EQ(is_enabled(button), !c.disabled);
        // Pressing is tried only on rows that are enabled; for the others the check above on the
        // enabled state is the whole expectation.
        if (!c.disabled) {
            press(button);
            EXPECT_EQ(clicks, 1);
        }
    }
}

TEST(Builders, ActionWithoutIconShowsOnlyTheLabel) {
    const Node button = action("바로 가기", [] {});
    EXPECT_EQ(button.value, "바로 가기");
    EXPECT_TRUE(button.icon.empty());
    EXPECT_TRUE(button.children.empty());
    EXPECT_EQ(button.background, theme::PANEL_ALT) << "neutral unless asked";
    EXPECT_TRUE(is_enabled(button));
}

TEST(Builders, ProgressActionStates) {
    // The label is picked in a fixed order: running first, then a non-empty armed text, then the
    // plain label. Being enabled is separate and needs both running and blocked to be false, so an
    // armed button can still be blocked.
    const struct {
        const char* name;
        bool running;
        // An empty text means not armed, which is why the third row expects the plain label
        // instead of a button without one.
        const char* armed;
        bool blocked;
        const char* label;
        bool enabled;
    } cases[] = {
        {"idle", false, "", false, "설치", true},
        {"idle and blocked", false, "", true, "설치", false},
        {"armed with an empty text shows the plain label", false, "", false, "설치", true},
        {"armed", false, "최종 확인", false, "최종 확인", true},
        {"armed and blocked", false, "최종 확인", true, "최종 확인", false},
        {"running wins over armed", true, "최종 확인", false, "설치 진행 중...", false},
        {"running ignores blocked", true, "", true, "설치 진행 중...", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Node shown = progress_action({.label = "설치",
                                            .callback = [] {},
                                            .icon = "DOWNLOAD_OUTLINED",
                                            .running = c.running,
                                            .armed = c.armed,
                                            .blocked = c.blocked});
        // The lookup by label is itself a check: while running, the button is found only if the
        // label has been extended to 설치 진행 중..., even when an armed text is set.
        const Node* button = find_button(shown, c.label);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(is_enabled(*button), c.enabled);
        EXPECT_EQ(button->icon, "DOWNLOAD_OUTLINED");
        // The options above leave out primary, yet the enabled look is blue: a progress action is
        // primary by default, whereas a plain action is neutral.
        EXPECT_EQ(button->background, c.enabled ? theme::BLUE : "#253247");
        EXPECT_EQ(spinner_beside(shown, c.label), c.running);
        // Without a spinner the result is the button itself, so the row checks below would look
        // for children that are not there.
        if (!c.running) {
            EXPECT_EQ(shown.kind, Kind::button) << "no row without a spinner";
            continue;
        }
        EXPECT_EQ(shown.kind, Kind::row);
        EXPECT_EQ(shown.spacing, 12);
        EXPECT_EQ(shown.vertical_alignment, ui::Align::center);
        // The spinner comes before the button in the row. Using at() makes an empty row fail with
        // an exception instead of reading out of bounds.
        const Node& spinner = shown.children.at(0);
        EXPECT_EQ(spinner.kind, Kind::spinner);
        EXPECT_EQ(spinner.width, 22);
        EXPECT_EQ(spinner.height, 22);
        EXPECT_EQ(spinner.stroke, 3);
        EXPECT_EQ(spinner.color, theme::CYAN);
    }
}

TEST(Builders, ProgressActionKeepsANeutralLookAndItsCallback) {
    int clicks = 0;
    // Arming changes the label but not the look: with primary switched off, the button keeps the
    // neutral background, and the callback is still the one passed in.
    const Node armed = progress_action(
        {.label = "되돌리기", .callback = [&] { ++clicks; }, .icon = "RESTORE", .armed = "확인", .primary = false});
    EXPECT_EQ(armed.background, theme::PANEL_ALT);
    press(armed);
    EXPECT_EQ(clicks, 1);
}

TEST(Builders, KeyValueTileSpansHalfFromTheSmallBreakpoint) {
    const Node tile = key_value("현재 버전", "2.2");
    EXPECT_EQ(tile.kind, Kind::container);
    // The extra parentheses are required: the preprocessor does not treat braces as grouping, so
    // the commas inside would split the macro into too many arguments.
    EXPECT_EQ(tile.padding, (ui::Sides{15, 13, 15, 13}));
    EXPECT_EQ(tile.background, theme::PANEL_ALT);
    EXPECT_EQ(tile.radius, 12);
    EXPECT_FALSE(tile.border.has_value());
    // Widths count twelfths of a row: 12 at xs fills it, and 6 from sm on lets two tiles stand
    // side by side.
    EXPECT_EQ(tile.columns, (std::map<ui::Breakpoint, int>{{ui::Breakpoint::xs, 12}, {ui::Breakpoint::sm, 6}}));

    const Node& content = tile.children.at(0);
    EXPECT_EQ(content.kind, Kind::column);
    EXPECT_EQ(content.spacing, 5);
    // This must be an ASSERT, since the two lines below index without a bounds check and would
    // read past the end if a child were missing.
    ASSERT_EQ(content.children.size(), 2u);
    const Node& label = content.children[0];
    const Node& value = content.children[1];
    EXPECT_EQ(label.value, "현재 버전");
    EXPECT_EQ(label.size, 11);
    EXPECT_EQ(label.color, theme::MUTED);
    EXPECT_FALSE(label.bold);
    EXPECT_EQ(value.value, "2.2");
    EXPECT_EQ(value.size, 15);
    EXPECT_EQ(value.color, theme::WHITE) << "white unless an accent is given";
    EXPECT_TRUE(value.bold);

    // The accent colours the value, not the label. The tile is a temporary that lives until the
    // end of the comparison, so the reference into it must not be kept longer.
    EXPECT_EQ(must(tile_value(key_value("상태", "활성", theme::GREEN), "상태")).color, theme::GREEN);
}

TEST(Builders, PanelIsAFullWidthFramedColumn) {
    const Node box = panel({txt("제목"), txt("본문")});
    EXPECT_EQ(box.kind, Kind::container);
    EXPECT_EQ(box.padding, (ui::Sides{24, 24, 24, 24}));
    EXPECT_EQ(box.background, theme::PANEL);
    EXPECT_EQ(box.border, (ui::Border{{1, 1, 1, 1}, theme::OUTLINE}));
    EXPECT_EQ(box.radius, 18);
    for (auto bp : {ui::Breakpoint::xs, ui::Breakpoint::sm, ui::Breakpoint::md, ui::Breakpoint::lg, ui::Breakpoint::xl}) {
        // A breakpoint missing from the map is read as 0 and reported as a mismatch against 12,
        // where a bare at() would throw and end the test at the first gap.
        EXPECT_EQ(box.columns.count(bp) ? box.columns.at(bp) : 0, 12) << static_cast<int>(bp);
    }
    const Node& content = box.children.at(0);
    EXPECT_EQ(content.kind, Kind::column);
    EXPECT_EQ(content.spacing, 14);
    EXPECT_EQ(texts(content), (std::vector<std::string>{"제목", "본문"}));
}

TEST(Builders, FrameAndInset) {
    EXPECT_EQ(frame("#723E50"), (ui::Border{{1, 1, 1, 1}, "#723E50"}));
    EXPECT_EQ(frame().color, theme::OUTLINE);
    // The two numbers differ on purpose, so a swap shows: the first goes to the first and third
    // side, the second to the second and fourth.
    EXPECT_EQ(inset(37, 33), (ui::Sides{37, 33, 37, 33}));
}

}  // namespace
}  // namespace veltrano
