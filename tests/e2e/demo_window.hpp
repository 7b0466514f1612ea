#pragma once
// The demo window as a user meets it: the client on a real Qt page, talking to the stand-in
// backend through a real bridge, driven through its widgets.

#include "controller/veltrano_ui.hpp"
#include "native_bridge/windows_bridge.hpp"
#include "tests/support/sim.hpp"
#include "ui/qt/widgets/dropdown.hpp"
#include "ui/qt/widgets/filled_button.hpp"
#include "ui/qt/widgets/pressable.hpp"
#include "ui/qt/widgets/switch_toggle.hpp"
#include "ui/qt/widgets/text_label.hpp"
#include "ui/qt/host/qt_page.hpp"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace veltrano::testing {

class DemoWindow : public ::testing::Test {
protected:
    // Delays of the stand-in backend in milliseconds; 0 for all of them unless given.
    void start(int patch_delay_ms = 0, int client_update_delay_ms = 0, const QString& password = "veltrano-demo-2026") {
        QFile config(state_.filePath("sim.json"));
        config.open(QIODevice::WriteOnly);
        // Only the long operations take a moment, so a spinner can be seen; the rest answer at once.
        config.write(QStringLiteral(R"({"identity": "demo@veltrano.test", "password": "%3",
            "delays_ms": {"status": 0, "settings": 0, "discover": 0, "set-auto": 0,
            "login": 0, "logout": 0, "latest": 0, "previous": 0, "client-latest": 0, "client-restart": 0,
            "patch": %1, "downgrade": %1, "client-update": %2}})")
                         .arg(patch_delay_ms)
                         .arg(client_update_delay_ms)
                         .arg(password)
                         .toUtf8());
        config.close();
        qputenv("VELTRANO_SIM_FAST", "0");
        qputenv("VELTRANO_SIM_CONFIG", state_.filePath("sim.json").toLocal8Bit());
        qputenv("VELTRANO_SIM_STATE", state_.path().toLocal8Bit());
        qputenv("VELTRANO_SIM_RECORD", state_.filePath("received.log").toLocal8Bit());

        page_ = std::make_unique<ui::qt::QtPage>();
        page_->set_on_closed([this] { closed_ = true; });
        page_->window()->resize(1280, 800);
        page_->show();
        ui_ = std::make_unique<VeltranoUI>(*page_, Platform::windows,
                                           std::make_unique<WindowsBridge>(Platform::windows, sim_executable()));
    }

    void TearDown() override {
        if (ui_ && !closed_) {
            page_->close_window();
            wait_for([this] { return closed_; }, "the window closes");
        }
        ui_.reset();
        page_.reset();
        for (const char* name : {"VELTRANO_SIM_FAST", "VELTRANO_SIM_CONFIG", "VELTRANO_SIM_STATE", "VELTRANO_SIM_RECORD"}) {
            qunsetenv(name);
        }
    }

    VeltranoUI& ui() { return *ui_; }
    ui::qt::QtPage& page() { return *page_; }
    bool closed() const { return closed_; }

    QString state_path() const { return state_.path(); }

    std::string received() const {
        QFile file(state_.filePath("received.log"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    // Lets the event loop run until `done`, failing the test after a bound that no busy machine reaches.
    static void wait_for(const std::function<bool()>& done, const char* what, int ms = 120000) {
        if (!QTest::qWaitFor(done, ms)) ADD_FAILURE() << "timed out waiting until " << what;
        // What `done` read from the state is on screen once the turn that changed it is over.
        QCoreApplication::sendPostedEvents();
    }

    // The shown widget that assistive technology would name `name` with `role`, or nullptr.
    QWidget* accessible(QAccessible::Role role, const QString& name) const {
        for (QWidget* widget : page_->window()->findChildren<QWidget*>()) {
            if (!widget->isVisible()) continue;
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
            if (face && face->role() == role && face->text(QAccessible::Name) == name) return widget;
        }
        return nullptr;
    }

    QAbstractButton* button(const QString& label) const {
        return qobject_cast<QAbstractButton*>(accessible(QAccessible::Button, label));
    }

    QLabel* label(const QString& text) const {
        for (QLabel* l : page_->window()->findChildren<QLabel*>()) {
            if (l->isVisible() && l->text() == text) return l;
        }
        return nullptr;
    }

    QLineEdit* field(const QString& name) const {
        for (QLineEdit* edit : page_->window()->findChildren<QLineEdit*>()) {
            if (edit->isVisible() && QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Name) == name) return edit;
        }
        return nullptr;
    }

    // Clicks what the user sees under this name: a button, or a navigation item.
    void click(const QString& name) {
        QWidget* target = accessible(QAccessible::Button, name);
        if (!target) target = accessible(QAccessible::PageTab, name);
        ASSERT_NE(target, nullptr) << "no button " << name.toStdString();
        ASSERT_TRUE(ui::qt::takes_presses(target)) << name.toStdString() << " is disabled";
        QTest::mouseClick(target, Qt::LeftButton);
        // The window shows the click's outcome once this turn of the event loop is over.
        QCoreApplication::sendPostedEvents();
    }

    void type_into(const QString& field_name, const QString& text) {
        QLineEdit* edit = field(field_name);
        ASSERT_NE(edit, nullptr) << "no field " << field_name.toStdString();
        edit->setFocus();
        // Key events carrying each character, as an input method would send them; QTest's own
        // helpers only take ASCII.
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(edit, &press);
            QCoreApplication::sendEvent(edit, &release);
        }
    }

    // Types the demo identity (unless already there) and `password`, and presses the sign-in button.
    void submit_sign_in(const QString& password) {
        click("계정 센터");
        if (field("이메일 또는 사용자명")->text().isEmpty()) type_into("이메일 또는 사용자명", "demo@veltrano.test");
        type_into("비밀번호", password);
        click("보안 로그인");
    }

    void sign_in_as_demo(const QString& password = "veltrano-demo-2026") {
        submit_sign_in(password);
        wait_for([this] { return ui().linked() && !ui().state.busy; }, "the device is signed in");
    }

private:
    QTemporaryDir state_;
    std::unique_ptr<ui::qt::QtPage> page_;
    std::unique_ptr<VeltranoUI> ui_;
    bool closed_ = false;
};

}  // namespace veltrano::testing
