/*
 * Each wait becomes an entry in parked_, taken out either by notify(), with all the others, or by
 * release() when its own timer fires. Whichever takes the entry stops its timer and queues the
 * handle, so one wait brings one resumption.
 */
#include "wakeup.hpp"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace veltrano {

void resume_later(std::coroutine_handle<> handle) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
}

Wakeup::~Wakeup() {
    // Owners never destroy a Wakeup with a coroutine parked on it; free the timers regardless.
    for (auto& parked : parked_) delete parked->timer;
}

void Wakeup::park(std::coroutine_handle<> handle, std::optional<Seconds> timeout) {
    auto parked = std::make_unique<Parked>();
    parked->handle = handle;
    if (timeout) {
        // Rounded up so that a wait never ends early: 0.0004 s becomes 1 ms, not 0. A negative
        // timeout becomes 0.
        const double ms = std::ceil(std::max(0.0, timeout->count()) * 1000.0);
        auto* timer = new QTimer;
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        // The entry keeps its address when the vector grows, since only the owning pointer moves.
        Parked* raw = parked.get();
        QObject::connect(timer, &QTimer::timeout, timer, [this, raw] { release(raw); });
        // The cap keeps the cast within int: 3,000,000 s waits 2,000,000,000 ms, about 23 days.
        timer->start(static_cast<int>(std::min(ms, 2'000'000'000.0)));
        parked->timer = timer;
    }
    parked_.push_back(std::move(parked));
}

void Wakeup::release(Parked* target) {
    auto it = std::find_if(parked_.begin(), parked_.end(), [target](const auto& p) { return p.get() == target; });
    if (it == parked_.end()) return;
    std::unique_ptr<Parked> parked = std::move(*it);
    parked_.erase(it);
    if (parked->timer) {
        parked->timer->stop();
        parked->timer->deleteLater();
    }
    resume_later(parked->handle);
}

void Wakeup::notify() {
    auto woken = std::move(parked_);
    parked_.clear();
    for (auto& parked : woken) {
        if (parked->timer) {
            parked->timer->stop();
            parked->timer->deleteLater();
        }
        resume_later(parked->handle);
    }
}

}  // namespace veltrano
