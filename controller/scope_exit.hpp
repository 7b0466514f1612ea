#pragma once
// Runs a function when the scope ends, on every way out: a return, an exception, or the end of a
// coroutine.

#include <utility>

namespace veltrano {

template <typename Function>
class ScopeExit {
public:
    explicit ScopeExit(Function function) : function_(std::move(function)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { function_(); }

private:
    Function function_;
};

}  // namespace veltrano
