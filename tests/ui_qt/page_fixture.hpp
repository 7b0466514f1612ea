#pragma once
// A shown, active page window and ways to find the widgets a tree turned into.

#include "ui/node.hpp"
#include "ui/qt/host/qt_page.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>

namespace veltrano::ui::qt::testing {

class PageTest : public ::testing::Test {
protected:
    void SetUp() override {
        page.show();
        page.window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.window()));
    }

    void render(Node tree) {
        page.replace_content(std::move(tree));
        page.update();
        settle();
    }

    // Runs what the render posted: layout passes, shows, deferred deletions.
    static void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // The shown widgets of a type, in no particular order.
    template <typename W>
    std::vector<W*> shown() const {
        std::vector<W*> out;
        for (W* w : page.window()->findChildren<W*>()) {
            if (w->isVisible()) out.push_back(w);
        }
        return out;
    }

    QLabel* label(const QString& text) const {
        for (QLabel* l : shown<QLabel>()) {
            if (l->text() == text) return l;
        }
        return nullptr;
    }

    std::set<QWidget*> all_widgets() const {
        const auto list = page.window()->findChildren<QWidget*>();
        return {list.begin(), list.end()};
    }

    QtPage page;
};

}  // namespace veltrano::ui::qt::testing
