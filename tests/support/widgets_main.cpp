#include "tests/support/private_home.hpp"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

// Widget tests need a QApplication; the other test binaries use test_main.cpp. They run without a
// display unless told otherwise, test discovery during the build included.
int main(int argc, char** argv) {
    const QString started_in = QDir::currentPath();
    veltrano::testing::PrivateHome home;
    veltrano::testing::enter_private_home(home);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform reads a screen configuration named by the command line from where the test started.
    QDir::setCurrent(started_in);
    QApplication app(argc, argv);
    QDir::setCurrent(home.work());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
