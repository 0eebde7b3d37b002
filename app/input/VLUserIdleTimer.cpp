/*
 * Restarts a one-shot timer at each key press, click, mouse move or wheel turn, and reports idling
 * when the timer runs out and the return at the next input.
 */
#include "VLUserIdleTimer.h"

#include "time/VLClock.h"
#include "time/VLTimer.h"

#include <QCoreApplication>
#include <QEvent>

VLUserIdleTimer::VLUserIdleTimer(VLClock& clock, double interval, VLUserIdleTimerDelegate& delegate)
    : mClock(clock), mInterval(interval), mDelegate(delegate)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
    arm();
}

VLUserIdleTimer::~VLUserIdleTimer()
{
    // The timer's callback captures `this` and must not fire later.
    if (mTimer)
        mTimer->invalidate();
}

void VLUserIdleTimer::arm()
{
    if (mTimer)
        mTimer->invalidate();
    // An interval of 0 still waits 0.1 s.
    mTimer = mClock.scheduledTimer(qMax(0.1, mInterval), false, [this](VLTimer&) {
        mIdle = true;
        mDelegate.timerBeginsIdling(*this);
    });
}

void VLUserIdleTimer::userActivity()
{
    if (mIdle) {
        mIdle = false;
        mDelegate.timerFinishedIdling(*this);
    }
    arm();
}

bool VLUserIdleTimer::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        // Qt also sends input to window objects; only widgets count.
        if (watched->isWidgetType())
            userActivity();
        break;
    default:
        break;
    }
    // False lets the event travel on.
    return false;
}
