// What the toolkit would otherwise decide: the open dropdown list, hover against disabled, disabled
// against enabled, focus rings and when they show.

#include "page_fixture.hpp"

#include "ui/controls.hpp"
#include "ui/qt/widgets/box_widget.hpp"
#include "ui/qt/widgets/boxes.hpp"
#include "ui/qt/widgets/scroll_column.hpp"
#include "ui/qt/widgets/dropdown.hpp"
#include "ui/qt/widgets/filled_button.hpp"
#include "ui/qt/widgets/pressable.hpp"
#include "ui/qt/widgets/switch_toggle.hpp"
#include "ui/qt/widgets/text_label.hpp"
#include "ui/qt/widgets/checkbox_view.hpp"
#include "ui/qt/widgets/text_field_view.hpp"
#include "ui/qt/widgets/navigation_bar.hpp"
#include "ui/qt/host/run_window.hpp"
#include "ui/qt/place/place_keeper.hpp"
#include "ui/qt/widgets/keyboard_focus.hpp"

#include <QAbstractItemView>
#include <QImage>
#include <QTest>

#include <cmath>

namespace veltrano::ui::qt::testing {
namespace {

// The dark palette's colours, as the page sets them.
const QColor kPanel("#101C30");
const QColor kOutline("#243953");
const QColor kCyan("#46DBFF");

// Sum of the differences in red, green and blue, from 0 to 765, with alpha left out. kPanel and
// kOutline are 20 + 29 + 35 = 84 apart, so a tolerance of 6 tells them apart with ease.
int distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Counts the pixels of the image, which are device pixels, so the same widget gives a higher count
// on a scaled screen.
int count_near(const QImage& image, const QColor& colour, int tolerance = 24) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) n += distance(image.pixelColor(x, y), colour) <= tolerance ? 1 : 0;
    }
    return n;
}

class LooksTest : public PageTest {
protected:
    // The base class shows and activates the window first, then the dark theme and page background
    // are set before a test renders.
    void SetUp() override {
        PageTest::SetUp();
        page.set_theme(Theme::dark);
        page.set_background("#070E1B");
    }

    // Both kinds get a click handler, so they differ only in the disabled flag and the colours
    // that go with it.
    static Node button(const std::string& label, bool disabled) {
        Node b;
        b.kind = Kind::button;
        b.value = label;
        b.background = disabled ? "#253247" : "#12233B";
        b.color = disabled ? "#95ADC7" : "#F0F8FF";
        b.disabled = disabled;
        b.on_click = [] {};
        return b;
    }
};

TEST_F(LooksTest, TheOpenDropdownListHasThePanelColoursAndMarksTheRowInReach) {
    Node dropdown;
    dropdown.kind = Kind::dropdown;
    dropdown.label = "설치 경로";
    dropdown.options = {{"a", "C:/Games/Tacticool"}, {"b", "D:/Tacticool Launcher"}, {"c", "E:/Tacticool"}};
    dropdown.selected_key = "a";
    dropdown.fill = "#12233B";
    dropdown.border_color = "#243953";
    render(column({dropdown}));
    QComboBox* combo = shown<Dropdown>().at(0)->combo();
    combo->setFocus();
    combo->showPopup();
    settle();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible());
    // Row 0 is the selected option and row 1 becomes the current one, which leaves row 2 as a row
    // that is neither.
    list->setCurrentIndex(list->model()->index(1, 0));
    settle();

    const QImage shot = list->grab().toImage();
    const QRect other = list->visualRect(list->model()->index(2, 0));
    const QRect reach = list->visualRect(list->model()->index(1, 0));
    const qreal ratio = shot.devicePixelRatio();
    // visualRect() speaks in logical pixels and the grabbed image in device pixels. At a ratio of
    // 2, the point at x = 10 is read at 20.
    const auto at = [&](int x, int y) { return shot.pixelColor(qRound(x * ratio), qRound(y * ratio)); };
    EXPECT_LE(distance(at(other.right() - 2, other.center().y()), kPanel), 6) << "a row rests on the panel colour";
    EXPECT_LE(distance(at(reach.right() - 12, reach.center().y()), kOutline), 6) << "the row in reach stands out";
    EXPECT_LE(distance(at(reach.left() + 7, reach.center().y()), kCyan), 40) << "with the accent bar";
    // The text is white: the brightest pixels of a row are near white.
    int brightest = 0;
    // Walks the middle line of the resting row and keeps the highest lightness, on a scale of 0 to
    // 255. One pixel well inside a stroke is enough, so the blended edges of the letters do not
    // matter.
    for (int x = other.left(); x < other.right(); ++x) brightest = std::max(brightest, at(x, other.center().y()).lightness());
    EXPECT_GT(brightest, 220);
}

TEST_F(LooksTest, AHoveredButtonLooksNeitherIdleNorDisabled) {
    // Away from where the pointer starts.
    render(column({spacer(200), row({button("idle", false), button("hovered", false), button("disabled", true)}, 10)}));
    const auto buttons = shown<FilledButton>();
    // The cast on the last return gives both returns the same type, without which the lambda's
    // return type could not be deduced.
    const auto find = [&](const QString& name) {
        for (FilledButton* b : buttons) {
            if (b->pressable_name() == name) return b;
        }
        return static_cast<FilledButton*>(nullptr);
    };
    FilledButton* hovered = find("hovered");
    // The hover state arrives through events, so they are processed before the look is taken, and
    // underMouse() confirms that the pointer really landed.
    QTest::mouseMove(hovered, hovered->rect().center());
    settle();
    ASSERT_TRUE(hovered->underMouse());

    // The colours along the left edge and in the fill, where no label is drawn.
    const auto look = [](FilledButton* b) {
        const QImage image = b->grab().toImage();
        const int y = image.height() / 2;
        return std::pair{image.pixelColor(0, y), image.pixelColor(8, y)};
    };
    const auto idle = look(find("idle"));
    const auto hover = look(hovered);
    const auto disabled = look(find("disabled"));
    for (const auto& [what, other] : {std::pair{"idle", idle}, std::pair{"disabled", disabled}}) {
        EXPECT_GE(distance(hover.first, other.first), 60) << "the hovered edge against the " << what << " one";
    }
    // The fill is compared with the disabled one only. By the node colours, #12233B and #253247
    // are 19 + 15 + 12 = 46 apart, and hovering must not bring the button closer than 25 to the
    // disabled look.
    EXPECT_GE(distance(hover.second, disabled.second), 25) << "the fills";
}

// Builds one of each focusable control, then walks the page's own focus chain. For each stop it
// counts the accent pixels without and with the focus, and the difference stands for the ring.
TEST_F(LooksTest, EveryKindOfStopShowsAFocusRingFromTheKeyboard) {
    TextField identity;
    TextField password(true);
    Checkbox remember;
    Node field;
    field.kind = Kind::slot;
    field.text_field = &identity;
    field.slot_style = {"이메일", "", 11, "#243953", "#46DBFF", "#12233B", 14, ""};
    Node secret = field;
    // Copied from the text field, so the two differ only in kind, model and label.
    secret.slot_kind = SlotKind::password_field;
    secret.text_field = &password;
    secret.slot_style.label = "비밀번호";
    Node check;
    check.kind = Kind::slot;
    check.slot_kind = SlotKind::checkbox;
    check.checkbox = &remember;
    check.slot_style.label = "유지";
    Node toggle;
    toggle.kind = Kind::switch_toggle;
    toggle.label = "자동";
    toggle.on_toggle = [](bool) {};
    Node item = container(row({icon("DASHBOARD_OUTLINED", "#95ADC7", 20), text("홈", 14, "#95ADC7", false)}, 13));
    item.padding = {14, 14, 14, 14};
    item.radius = 12;
    item.background = "#070E1B";
    item.on_click = [] {};
    Node dropdown;
    dropdown.kind = Kind::dropdown;
    dropdown.options = {{"a", "C:/A"}};
    dropdown.fill = "#12233B";
    dropdown.border_color = "#243953";
    Node bar;
    bar.kind = Kind::navigation_bar;
    bar.destinations = {{"DASHBOARD_OUTLINED", "홈"}, {"SETTINGS_OUTLINED", "설정"}};
    render(column({item, button("실행", false), field, secret, check, toggle, dropdown, bar}, 12));

    // Each stop, and the widget that draws its ring.
    std::vector<std::pair<QWidget*, QWidget*>> stops;
    for (QWidget* w : page.place().chain()) {
        if (!w || !(w->focusPolicy() & Qt::TabFocus)) continue;
        // A line edit does not draw its own ring. The widget around it does, so that one is
        // grabbed.
        QWidget* painter = qobject_cast<QLineEdit*>(w) ? w->parentWidget() : w;
        stops.emplace_back(w, painter);
    }
    // The password field gives two stops, its edit and its reveal button. A control added to the
    // tree above changes this number.
    ASSERT_EQ(stops.size(), 10u);  // box, button, edit, edit, reveal, checkbox, switch, combo, two items
    for (const auto& [stop, painter] : stops) {
        // Takes the focus off the controls, so that the first count is made without a ring.
        page.window()->setFocus();
        settle();
        // Some widgets may hold the accent colour without the focus, so the test looks at the
        // increase and not at the bare count.
        const int before = count_near(painter->grab().toImage(), kCyan);
        focus_from_keyboard(stop);
        settle();
        const int after = count_near(painter->grab().toImage(), kCyan);
        EXPECT_GT(after, before + 40) << stop->metaObject()->className();
    }
}

TEST_F(LooksTest, ADisabledButtonShowsItsFillAsItIsWithAMutedLabel) {
    // On a panel of another colour, so that a see-through fill would show.
    Node panel = container(row({button("disabled", true)}, 10));
    panel.background = "#101C30";
    panel.padding = {24, 24, 24, 24};
    render(column({panel}));
    FilledButton* disabled = shown<FilledButton>().at(0);
    const QImage image = disabled->grab().toImage();
    const int y = image.height() / 2;
    const QColor fill = image.pixelColor(12, y);
    const QColor wanted("#253247");
    // Compared channel by channel. Over the panel's #101C30, a half transparent fill would be off
    // by 10 to 12 in each channel, well beyond the 3 allowed.
    EXPECT_LE(std::max({std::abs(fill.red() - wanted.red()), std::abs(fill.green() - wanted.green()),
                        std::abs(fill.blue() - wanted.blue())}),
              3)
        << fill.name().toStdString();
    // The label's brightest pixel is the muted colour, not white.
    int brightest = 0;
    // Searches the middle half of the button, where the label is. The lightness of #95ADC7 is (199
    // + 149) / 2 = 174, so the brightest pixel has to lie between 162 and 186, while white would
    // give 255.
    for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x) brightest = std::max(brightest, image.pixelColor(x, y).lightness());
    EXPECT_LE(std::abs(brightest - QColor("#95ADC7").lightness()), 12);
}

// Moves the focus by Tab, then by clicks, then by Shift+Tab, and looks after each move at who has
// the focus and who shows a ring.
TEST_F(LooksTest, TheRingShowsOnlyWhileTheFocusFollowsTheKeyboard) {
    const auto item = [](const std::string& label) {
        Node box = container(text(label, 14, "#95ADC7", false));
        box.padding = {14, 14, 14, 14};
        box.radius = 12;
        box.background = "#070E1B";
        box.on_click = [] {};
        return box;
    };
    render(column({item("홈"), item("계정 센터"), button("실행", false)}, 12));
    // The stops in the order Tab visits them: the two boxes, then the button. The checks below
    // rely on this order.
    const std::vector<QWidget*> stops(page.place().chain().begin(), page.place().chain().end());
    ASSERT_EQ(stops.size(), 3u);
    // None of these nodes is given the accent colour, so more than 40 pixels of it can be taken
    // for a ring.
    const auto ring = [](QWidget* w) { return count_near(w->grab().toImage(), kCyan) > 40; };

    page.window()->activateWindow();
    page.window()->setFocus();
    QTest::keyClick(page.window(), Qt::Key_Tab);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), stops[0]);
    EXPECT_TRUE(ring(stops[0])) << "Tab moved the focus: the ring shows";

    // One box and one button are clicked. After the first click the box that Tab had reached must
    // have lost its ring too, so the check covers all three stops.
    for (QWidget* clicked : {stops[1], stops[2]}) {
        QTest::mouseClick(clicked, Qt::LeftButton);
        settle();
        EXPECT_EQ(QApplication::focusWidget(), clicked) << "a click still moves the focus";
        for (QWidget* stop : stops) EXPECT_FALSE(ring(stop)) << "no ring after a click, on any stop";
    }

    // The last click left the focus on the third stop, so Shift+Tab goes back to the second, the
    // same one that showed no ring when it was clicked.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), stops[1]);
    EXPECT_TRUE(ring(stops[1])) << "the keyboard again: the ring is back";
    EXPECT_FALSE(ring(stops[0]));
}

// A line of text is as tall as the font's design says on every platform: Qt 6.8's Windows engines
// round ascent and descent to whole pixels unless the application font says otherwise, and every
// card then grows a pixel shorter per line than on Linux.
TEST_F(LooksTest, ALineOfTextIsAsTallAsTheFontsDesign) {
    // The application font is shared by the tests of one process, so it is remembered here and put
    // back at the end.
    const QFont system_font = QApplication::font();
    // The heights below hold for the loaded font alone. Without it the comparison would say
    // nothing, so the test stops here.
    ASSERT_FALSE(load_fonts().isEmpty());
    // Rounding the sum up once is what fixes these values: 20 at 16 px means that ascent and
    // descent together are more than 19 and at most 20.
    const struct {
        int size;
        int height;  // ceil(ascent + descent) of Pretendard's design at that size
    } cases[] = {{12, 15}, {14, 17}, {16, 20}, {22, 27}};
    for (const auto& c : cases) {
        render(column({text("서명된 Windows 패치", c.size, "#F0F8FF", false)}, 0));
        QLabel* line = label(QStringLiteral("서명된 Windows 패치"));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->sizeHint().height(), c.height) << c.size << " px";
    }
    QApplication::setFont(system_font);
}

}  // namespace
}  // namespace veltrano::ui::qt::testing
