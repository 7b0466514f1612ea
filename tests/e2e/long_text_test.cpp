// Long and multi-line texts from the backend on a real window: they keep the window's width and a
// sane height, in the notice, the tiles and the dropdown.

#include "controller/veltrano_ui.hpp"
#include "tests/support/fake_bridge.hpp"
#include "ui/qt/widgets/dropdown.hpp"
#include "ui/qt/widgets/filled_button.hpp"
#include "ui/qt/widgets/pressable.hpp"
#include "ui/qt/widgets/switch_toggle.hpp"
#include "ui/qt/widgets/text_label.hpp"
#include "ui/qt/host/qt_page.hpp"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace veltrano {
namespace {

using testing::FakeBridge;

class LongText : public ::testing::Test {
protected:
    void SetUp() override {
        page_.window()->resize(1280, 800);
        page_.show();
        ui_ = std::make_unique<VeltranoUI>(page_, Platform::windows, std::make_unique<FakeBridge>(true));
        settle();
    }

    // Handling a posted event can post another, such as a layout request after a text change, so
    // one pass may leave the geometry stale. Three passes are a fixed bound; call this after a
    // change and before reading a size or place.
    void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // Hidden labels are passed over, so a match is on screen now. The first match wins and nullptr
    // means none, so callers assert before they use the result.
    QLabel* label_containing(const QString& part) const {
        for (QLabel* label : page_.window()->findChildren<QLabel*>()) {
            if (label->isVisible() && label->text().contains(part)) return label;
        }
        return nullptr;
    }

    // Whether `widget` lies within the window, left to right.
    bool within_window(QWidget* widget) const {
        const QRect box(widget->mapTo(page_.window(), QPoint(0, 0)), widget->size());
        return box.left() >= 0 && box.right() <= page_.window()->width();
    }

    // Declared before ui_, which is built on it, so that ui_ is destroyed first.
    ui::qt::QtPage page_;
    std::unique_ptr<VeltranoUI> ui_;
};

TEST_F(LongText, AnUnbreakableRefusalWrapsInsideTheWindow) {
    const std::string word(240, 'W');
    ui_->inform(word, true);
    settle();
    QLabel* notice = label_containing(QString(40, 'W'));
    ASSERT_NE(notice, nullptr);
    // A label that could not break the word would need its full width, about 1920 pixels at 8 a
    // letter, and could push the window wider than 1280.
    EXPECT_EQ(page_.window()->width(), 1280);
    EXPECT_TRUE(within_window(notice)) << "the notice ends at " << notice->mapTo(page_.window(), QPoint(notice->width(), 0)).x();
    EXPECT_GT(notice->height(), 2 * notice->fontMetrics().height()) << "it wraps inside the word";
}

TEST_F(LongText, ARefusalOfLineBreaksMakesNoTallBanner) {
    // The 480 breaks would make 481 lines if they were kept; the text in the middle must still be
    // found.
    ui_->inform(std::string(240, '\n') + "거부됨" + std::string(240, '\n'), true);
    settle();
    QLabel* notice = label_containing("거부됨");
    ASSERT_NE(notice, nullptr);
    EXPECT_LT(notice->height(), 2 * notice->fontMetrics().height());
}

TEST_F(LongText, TilesAndTheDropdownKeepOneLine) {
    const std::string identity = std::string(200, 'p') + "@veltrano.test";
    // The state is filled in directly, before the switch to the screen that shows it. The identity
    // has 214 characters, 14 of them after the run of p.
    ui_->state.status = read_status(Json{{"authorized", true}, {"identity", identity}});
    ui_->state.games = {{"Tacticool\nBeta\nBuild", "C:/Games/" + std::string(300, 'x')}};
    ui_->state.selected_game = ui_->state.games.front().path;
    ui_->switch_to(3);
    settle();
    // Half of the 200 letters is enough, so a text cut at its end is still found.
    QLabel* tile = label_containing(QString(100, 'p'));
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(within_window(tile));
    EXPECT_LT(tile->height(), 2 * tile->fontMetrics().height()) << "one line, cut";

    ui_->switch_to(1);
    settle();
    auto* dropdown = page_.window()->findChild<QComboBox*>();
    ASSERT_NE(dropdown, nullptr);
    // The name was given with two line breaks; they must be gone from the item's text itself, not
    // just from how it is drawn.
    EXPECT_FALSE(dropdown->itemText(0).contains(QLatin1Char('\n')));
    EXPECT_TRUE(within_window(dropdown));
    EXPECT_EQ(page_.window()->width(), 1280);
}

TEST_F(LongText, PathsThatDoNotFitLoseTheirMiddleNotTheEndThatTellsThemApart) {
    const std::string common = "D:/SteamLibrary/steamapps/common/" + std::string(40, 'x') + "/Tacticool/";
    // Both entries have the same name and share 84 characters of path, so a cut at the end would
    // make them look alike.
    ui_->state.games = {{"Tacticool", common + "Live"}, {"Tacticool", common + "Beta"}};
    for (const QSize size : {QSize(420, 800), QSize(1280, 800)}) {
        page_.window()->resize(size);
        for (const GameEntry& game : ui_->state.games) {
            ui_->select_game(game.path);
            ui_->switch_to(1);
            settle();
            auto* box = qobject_cast<ui::qt::FieldCombo*>(page_.window()->findChild<QComboBox*>());
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(within_window(box));
            const QString face = box->face_text();
            // How much of each end shows depends on the font as the platform draws it.
            EXPECT_TRUE(face.startsWith("Tacticool")) << face.toStdString();
            // The last five characters are "/Live" or "/Beta".
            EXPECT_TRUE(face.endsWith(QString::fromStdString(game.path.substr(game.path.size() - 5))))
                << "the end that tells the two apart: " << face.toStdString();
            EXPECT_TRUE(face.contains(QChar(0x2026))) << "cut, in the middle: " << face.toStdString();

            // The open list is no wider than the box, so its options too are cut in the middle
            // rather than at the window's edge.
            box->showPopup();
            settle();
            // The view sits inside a popup window of its own, and it is that window whose width
            // and screen position count.
            const QWidget* list = box->view()->window();
            EXPECT_LE(list->width(), box->width());
            EXPECT_EQ(list->x(), box->mapToGlobal(QPoint(0, 0)).x());
            box->hidePopup();
            settle();
        }
    }
}

}  // namespace
}  // namespace veltrano
