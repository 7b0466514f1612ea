/*
 * Checks where rows put their children, by rendering small trees of text nodes at chosen window
 * widths and reading back the geometry of the labels they became. Labels are found by their text,
 * so the texts within one tree must differ. The responsive and wrapping rows use fixed sizes and
 * compare exact rectangles. The tests with real sentences take their measures from size hints and
 * font metrics, because the platform's font decides those. The breakpoint functions are checked
 * directly, without a window.
 */
#include "page_fixture.hpp"

#include "ui/qt/widgets/layouts.hpp"

namespace veltrano::ui::qt::testing {
namespace {

class LayoutTest : public PageTest {
protected:
    // Shows `row` alone in a window of `width` and returns where its children, texts "0", "1", ...,
    // ended up within it.
    std::vector<QRect> lay_out(Node row, int width) {
        // The window gets its width before the render, so the tree is laid out for that width from
        // the start.
        page.window()->resize(width, 600);
        render(column({std::move(row)}));
        std::vector<QRect> out;
        // Counts up until no visible label has the number as its text. A lost child therefore
        // shortens the result, and a comparison with the expected list fails.
        for (int i = 0;; ++i) {
            QLabel* l = label(QString::number(i));
            if (!l) break;
            out.push_back(l->geometry());
        }
        return out;
    }

    // A fixed height of 30 keeps the expected rectangles independent of the font. `spans` gives
    // the number of columns from each breakpoint upwards.
    static Node cell(int i, std::map<Breakpoint, int> spans) {
        Node n = text(std::to_string(i), 14, "#F0F8FF", false);
        n.height = 30;
        n.columns = std::move(spans);
        return n;
    }
};

TEST(Breakpoints, SpansFallBackToTheNextSmallerBreakpoint) {
    EXPECT_EQ(breakpoint_for(575), Breakpoint::xs);
    EXPECT_EQ(breakpoint_for(576), Breakpoint::sm);
    EXPECT_EQ(breakpoint_for(991), Breakpoint::md);
    EXPECT_EQ(breakpoint_for(1200), Breakpoint::xl);
    // With 6 from sm and 4 from lg, md has no entry and takes 6 from sm, and xl takes 4 from lg.
    // Nothing lies at or below xs, so it gets the full 12.
    const std::map<Breakpoint, int> spans{{Breakpoint::sm, 6}, {Breakpoint::lg, 4}};
    EXPECT_EQ(span_at(spans, Breakpoint::xs), 12);
    EXPECT_EQ(span_at(spans, Breakpoint::md), 6);
    EXPECT_EQ(span_at(spans, Breakpoint::xl), 4);
}

TEST_F(LayoutTest, ResponsiveRowPlacesSpansOnTwelveColumns) {
    struct Case {
        int width;
        std::vector<QRect> expected;
    };
    // With a gap of 12, one column of a 600 wide row is (600 - 11 * 12) / 12 = 39, and six of them
    // with their five inner gaps make 294. At 1000 a span of 4 is 325.33 wide. The edges are
    // rounded, not the widths, so the middle cell runs from 337 to 663 and is 326 wide while its
    // neighbours are 325.
    const Case cases[] = {
        // xs: every cell on its own line, run spacing 8 between lines.
        {500, {{0, 0, 500, 30}, {0, 38, 500, 30}, {0, 76, 500, 30}}},
        // sm: two halves, then the third wraps.
        {600, {{0, 0, 294, 30}, {306, 0, 294, 30}, {0, 38, 294, 30}}},
        // md: the halves fill the line; the third cell's 4 columns start the next one.
        {800, {{0, 0, 394, 30}, {406, 0, 394, 30}, {0, 38, 259, 30}}},
        // lg: 4 + 4 + 4 on one line.
        {1000, {{0, 0, 325, 30}, {337, 0, 326, 30}, {675, 0, 325, 30}}},
    };
    for (const Case& c : cases) {
        Node grid = responsive_row({cell(0, {{Breakpoint::sm, 6}, {Breakpoint::lg, 4}}),
                                    cell(1, {{Breakpoint::sm, 6}, {Breakpoint::lg, 4}}),
                                    cell(2, {{Breakpoint::sm, 6}, {Breakpoint::md, 4}})},
                                   12, 8);
        EXPECT_EQ(lay_out(grid, c.width), c.expected) << "width " << c.width;
    }
}

TEST_F(LayoutTest, WrappingRowStartsANewLineWhenTheNextItemDoesNotFit) {
    std::vector<Node> items;
    for (int i = 0; i < 3; ++i) {
        Node n = text(std::to_string(i), 14, "#F0F8FF", false);
        n.width = 150;
        // Heights of 20, 30 and 40 make the centring visible: the first line is 30 tall, so item 0
        // sits at (30 - 20) / 2 = 5. The second line starts at 30 + 6 = 36.
        n.height = 20 + 10 * i;
        items.push_back(n);
    }
    Node flow = row(items, 10);
    flow.wrap = true;
    flow.run_spacing = 6;
    flow.vertical_alignment = Align::center;
    // 150 + 10 + 150 + 10 + 150 = 470 > 400: the third item goes to the second line.
    EXPECT_EQ(lay_out(flow, 400), (std::vector<QRect>{{0, 5, 150, 20}, {160, 0, 150, 30}, {0, 36, 150, 40}}));
}

TEST_F(LayoutTest, ExpandingChildTakesTheRowsFreeSpaceOthersKeepTheirSize) {
    Node fixed = text("0", 14, "#F0F8FF", false);
    fixed.width = 100;
    Node grow = text("1", 14, "#F0F8FF", false);
    grow.expand = true;
    Node last = text("2", 14, "#F0F8FF", false);
    last.width = 50;
    const auto placed = lay_out(row({fixed, grow, last}, 10), 800);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0].width(), 100);
    // The growing child gets 630, what is left after the fixed widths and two gaps of 10. The last
    // one then starts at 100 + 10 + 630 + 10 = 750.
    EXPECT_EQ(placed[1].width(), 800 - 100 - 50 - 20);
    EXPECT_EQ(placed[2].x(), 750);
}

TEST_F(LayoutTest, ACutTextThatExpandsGivesWayToTheTextsBesideIt) {
    const QString state = QStringLiteral("기기 인증 활성");
    const QString path = QStringLiteral("D:\\SteamLibrary\\steamapps\\common\\Tacticool\\Builds\\Windows x64\\Tacticool");
    const QString tagline = QStringLiteral("인증·게임 수정은 네이티브 보안 엔진에서 처리합니다 · 서명 검증과 백업도 엔진의 일");
    const auto show = [&](int width) {
        page.window()->resize(width, 600);
        Node cut = text(path.toStdString(), 12, "#F0F8FF", false);
        cut.elide = Elide::middle;
        cut.expand = true;
        render(column({row({text(state.toStdString(), 12, "#F0F8FF", false), cut, text(tagline.toStdString(), 11, "#F0F8FF", false)}, 9)}));
    };
    // The widths follow the font the platform has (Wine has no Hangul of its own).
    show(1200);
    ASSERT_TRUE(label(state) && label(path) && label(tagline));
    // What the row needs without the path: the two outer texts at their natural width and the two
    // gaps of 9. The first show at 1200 is there to measure these.
    const int beside = label(state)->sizeHint().width() + label(tagline)->sizeHint().width() + 2 * 9;
    const int whole = beside + label(path)->sizeHint().width();
    // Room for the whole path; then less than a text's usual minimum (ten characters) for it.
    for (const int asked : {whole + 40, beside + 20}) {
        SCOPED_TRACE(asked);
        show(asked);
        // The right edge is checked against the width the window really has, not the one asked
        // for.
        const int width = page.window()->width();
        QLabel* before = label(state);
        // Found by the full path even when it is drawn cut, so the label has to keep its whole
        // text.
        QLabel* shortened = label(path);
        QLabel* after = label(tagline);
        ASSERT_TRUE(before && shortened && after);
        for (QLabel* kept : {before, after}) {
            EXPECT_EQ(kept->width(), kept->sizeHint().width()) << kept->text().toStdString();
            EXPECT_LT(kept->height(), 2 * kept->fontMetrics().height()) << "one line";
        }
        // QRect::right() is the last pixel inside, so + 1 gives the first one after it, and 9 is
        // the row's gap.
        EXPECT_EQ(shortened->x(), before->geometry().right() + 1 + 9);
        EXPECT_EQ(shortened->geometry().right() + 1 + 9, after->x()) << "the rest of the row";
        EXPECT_EQ(after->geometry().right(), width - 1);
        if (asked > whole) {
            EXPECT_GE(shortened->width(), shortened->sizeHint().width()) << "whole where it fits";
        } else {
            EXPECT_LT(shortened->width(), shortened->sizeHint().width()) << "cut where it does not";
        }
    }
}

TEST_F(LayoutTest, TextInARowKeepsOneLineUntilTheRowIsShortOfSpace) {
    const std::string sentence = "인증과 게임 수정은 네이티브 보안 엔진에서 처리합니다";
    // Beside the badge of 200 and the gap of 10, the sentence has 990 pixels at 1200 but only 210
    // at 420, where it must wrap.
    for (const int width : {1200, 420}) {
        page.window()->resize(width, 600);
        Node badge = text("상태", 14, "#F0F8FF", true);
        badge.width = 200;
        render(column({row({badge, text(sentence, 14, "#F0F8FF", false)}, 10)}));
        QLabel* line = label(QString::fromStdString(sentence));
        ASSERT_TRUE(line);
        // Less than two font heights means one line, and two or more means the text wrapped. This
        // leaves room for small differences between fonts.
        const int one_line = line->fontMetrics().height();
        if (width == 1200) {
            EXPECT_EQ(line->width(), line->sizeHint().width());
            EXPECT_LT(line->height(), 2 * one_line);
        } else {
            EXPECT_EQ(line->geometry().right(), width - 1);
            EXPECT_GE(line->height(), 2 * one_line);
        }
    }
}

}  // namespace
}  // namespace veltrano::ui::qt::testing
