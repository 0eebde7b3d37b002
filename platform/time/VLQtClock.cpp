/*
 * Gives each armed timer a single-shot QTimer of its own, kept in mArmed under the timer's
 * address. arm() starts it for the time left until the fire date, and its timeout calls
 * clockDidFire(). The entry stays after firing, so arming again reuses the QTimer, until disarm()
 * removes it.
 */
#include "VLQtClock.h"

#include "VLTimer.h"

#include <QThread>
#include <QTimer>
#include <cmath>

VLQtClock::VLQtClock()
{
    mElapsed.start();
}

VLQtClock::~VLQtClock() = default;

double VLQtClock::now() const
{
    return double(mElapsed.nsecsElapsed()) / 1e9;
}

void VLQtClock::blockFor(double seconds)
{
    if (seconds > 0)
        QThread::usleep(static_cast<unsigned long>(std::lround(seconds * 1e6)));
}

void VLQtClock::arm(const std::shared_ptr<VLTimer>& timer)
{
    VLTimer* key = timer.get();
    auto& armed = mArmed[key];
    armed.timer = timer;
    if (!armed.qtimer) {
        armed.qtimer = std::make_unique<QTimer>();
        armed.qtimer->setSingleShot(true);
        armed.qtimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(armed.qtimer.get(), &QTimer::timeout, [this, key] {
            auto found = mArmed.find(key);
            if (found == mArmed.end())
                return;
            // A second owner: firing may lead to disarm(), which erases the entry and its pointer
            // while the timer is still running its code.
            auto held = found->second.timer;
            held->clockDidFire();
        });
    }
    // A date already past gives a wait of 0, so the timer fires from the event loop and not inside
    // this call.
    const double wait = std::max(0.0, timer->fireDate() - now());
    armed.qtimer->start(static_cast<int>(std::lround(wait * 1000)));
}

void VLQtClock::disarm(VLTimer& timer)
{
    auto found = mArmed.find(&timer);
    if (found == mArmed.end())
        return;
    // The QTimer may be the one whose signal is being delivered: delete it later.
    found->second.qtimer->stop();
    found->second.qtimer.release()->deleteLater();
    mArmed.erase(found);
}
