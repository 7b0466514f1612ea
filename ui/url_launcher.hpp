#pragma once

#include <qcoro/qcorotask.h>

#include <string>

namespace veltrano::ui {

// Opens an address in the system browser. Fails (throws) when it cannot.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    virtual QCoro::Task<> open(std::string url) = 0;
};

}  // namespace veltrano::ui
