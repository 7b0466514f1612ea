/*
 * Sets the application's name and version through Qt's static setters, which need no application
 * object yet, then passes the window host a callback that keeps its own copy of the platform.
 */
#include "app/app_main.hpp"

#include "app/version.hpp"
#include "controller/veltrano_ui.hpp"
#include "ui/qt/host/run_window.hpp"

#include <QCoreApplication>

namespace veltrano {

int run_client(int argc, char** argv, Platform platform) {
    QCoreApplication::setApplicationName(kProductName);
    QCoreApplication::setOrganizationName(kProductName);
    QCoreApplication::setApplicationVersion(kProductVersion);
    return ui::qt::run_window(argc, argv, [platform](ui::Page& page) { return veltrano::main(page, platform); });
}

}  // namespace veltrano
