#pragma once
// The client on a real window with a scripted bridge, and what the tests of its keyboard and
// pointer use to reach its controls.

#include "tests/e2e/demo_window.hpp"
#include "tests/support/fake_bridge.hpp"

#include "ui/qt/widgets/box_widget.hpp"
#include "ui/qt/widgets/boxes.hpp"
#include "ui/qt/widgets/keyboard_focus.hpp"
#include "ui/qt/widgets/scroll_column.hpp"

// Readable names in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace veltrano::testing {

// The name a control is read out by.
inline QString name_of(QWidget* widget) {
    if (!widget) return "(none)";
    if (!widget->accessibleName().isEmpty()) return widget->accessibleName();
    if (qobject_cast<ui::qt::ScrollColumn*>(widget)) return "(content)";
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

// The shown widget of `Type` whose name, as assistive technology reads it, begins with `name`.
template <typename Type>
Type* shown(QWidget* window, const QString& name) {
    for (Type* widget : window->findChildren<Type*>()) {
        if (widget->isVisible() && name_of(widget).startsWith(name)) return widget;
    }
    return nullptr;
}

inline void press_key(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(target, key, modifiers);
    QCoreApplication::processEvents();
}

inline ui::qt::ScrollColumn* content(QWidget* window) {
    for (auto* column : window->findChildren<ui::qt::ScrollColumn*>()) {
        if (column->isVisible()) return column;
    }
    return nullptr;
}

// The three actions confirmed by a second press: the backend operation, the screen, and the button's
// label before and while armed.
struct TwoStepAction {
    const char* op;
    int screen;
    QString idle;
    QString armed;
};
inline const TwoStepAction kTwoStepActions[] = {
    {"patch", 2, "확인 후 설치 실행", "설치 최종 확인 · 실행"},
    {"downgrade", 2, "되돌리기", "다운그레이드 최종 확인 · 실행"},
    {"client-update", 4, "업데이트 후 재시작 설치", "재시작 설치 최종 확인 · 실행"},
};

// The client on a real window, with a bridge that is there and answers from a script.
class ClientWindow : public ::testing::Test {
protected:
    void open(QSize size, bool signed_in) {
        page_ = std::make_unique<ui::qt::QtPage>();
        page_->window()->resize(size);
        page_->show();
        page_->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page_->window()));
        auto bridge = std::make_unique<FakeBridge>(true);
        bridge_ = bridge.get();
        ui_ = std::make_unique<VeltranoUI>(*page_, Platform::windows, std::move(bridge));
        if (signed_in) ui_->state.status = read_status(Json::parse(R"({"authorized": true, "identity": "demo@veltrano.test"})"));
        ui_->state.games = {{"Tacticool", "C:/Games/Tacticool"}, {"Tacticool (Launcher)", "D:/Tacticool"}};
        ui_->state.selected_game = "C:/Games/Tacticool";
        ui_->state.latest = read_release(Json::parse(R"({"available": true, "version": "2.18.10-p3"})"));
        ui_->render();
        QCoreApplication::processEvents();
    }

    void TearDown() override {
        ui_.reset();
        page_.reset();
    }

    QWidget* window() const { return page_->window(); }

    std::unique_ptr<ui::qt::QtPage> page_;
    std::unique_ptr<VeltranoUI> ui_;
    FakeBridge* bridge_ = nullptr;
};

}  // namespace veltrano::testing
