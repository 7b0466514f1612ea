#pragma once
// Starting an asynchronous handler from a click without awaiting it. A dropped task keeps running
// to its end; a failure escaping it is reported, never lost.

#include <qcoro/qcorotask.h>

#include <functional>
#include <string>

namespace veltrano::ui {

// Where failures of started tasks go; by default they are printed to standard error.
void set_unhandled_failure_handler(std::function<void(const std::string&)> handler);

void spawn(QCoro::Task<> task);

}  // namespace veltrano::ui
