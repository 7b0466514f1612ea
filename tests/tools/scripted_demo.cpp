// The demo client with a scripted user, for process tests that need it busy with a patch. It runs
// as veltrano-demo does (the same window, termination signals and exit, the stand-in backend beside
// it) and then, as a user would, signs in with the account of the file VELTRANO_SIM_CONFIG names,
// opens the patch screen and confirms the patch for the first installation.
//
// What the window shows goes to standard output, UTF-8: once the close has begun ("closing") and once
// it is over ("closed"), one line per shown text ("text: …") and per shown button ("button on: …",
// "button off: …").

#include "controller/veltrano_ui.hpp"
#include "ui/qt/widgets/dropdown.hpp"
#include "ui/qt/widgets/filled_button.hpp"
#include "ui/qt/widgets/pressable.hpp"
#include "ui/qt/widgets/switch_toggle.hpp"
#include "ui/qt/widgets/text_label.hpp"
#include "ui/qt/host/qt_page.hpp"
#include "ui/qt/host/run_window.hpp"
#include "ui/spawn.hpp"

#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {

using namespace veltrano;

void report(const ui::qt::QtPage& page, const char* when) {
    std::printf("%s\n", when);
    for (QWidget* widget : page.window()->findChildren<QWidget*>()) {
        if (!widget->isVisible()) continue;
        if (const auto* label = qobject_cast<QLabel*>(widget)) {
            std::printf("text: %s\n", label->text().toUtf8().constData());
            continue;
        }
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        if (face && face->role() == QAccessible::Button) {
            std::printf("button %s: %s\n", ui::qt::takes_presses(widget) ? "on" : "off",
                        face->text(QAccessible::Name).toUtf8().constData());
        }
    }
    std::fflush(stdout);
}

QCoro::Task<> patch_as_a_user(ui::Page& page) {
    auto& window = dynamic_cast<ui::qt::QtPage&>(page);
    auto client = std::make_shared<VeltranoUI>(page, Platform::windows);
    page.keep_alive(client);
    // The client's own handler, watched: the first report follows the render the close asked for.
    page.set_on_disconnect([client, &window]() -> QCoro::Task<> {
        auto closing = client->shutdown();
        QMetaObject::invokeMethod(window.window(), [&window] { report(window, "closing"); }, Qt::QueuedConnection);
        co_await std::move(closing);
        report(window, "closed");
    });

    co_await client->bootstrap();
    QFile config(qEnvironmentVariable("VELTRANO_SIM_CONFIG"));
    const Json account = config.open(QIODevice::ReadOnly) ? Json::parse(config.readAll().toStdString(), nullptr, false)
                                                          : Json::object();
    client->identity.set_text(account.value("identity", ""));
    client->password.set_text(account.value("password", ""));
    co_await client->sign_in();
    client->switch_to(2);
    co_await client->apply_patch();   // arms
    ui::spawn(client->apply_patch());  // runs until the backend answers
}

}  // namespace

int main(int argc, char** argv) { return veltrano::ui::qt::run_window(argc, argv, patch_as_a_user); }
