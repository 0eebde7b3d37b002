/*
 * Watches the application's input events and blanks the pointer through Qt's stack of override
 * cursors once the idle timer fires; mHidden keeps each push matched by one pop.
 */
#include "VLCursor.h"

#include "time/VLClock.h"
#include "time/VLTimer.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>

VLCursor::VLCursor(VLClock& clock) : mClock(clock)
{
    qApp->installEventFilter(this);
    arm();
}

VLCursor::~VLCursor()
{
    qApp->removeEventFilter(this);
    // The callback captures this, so the timer has to end with the object.
    if (theTimer)
        theTimer->invalidate();
    show();
}

void VLCursor::arm()
{
    if (theTimer)
        theTimer->invalidate();
    theTimer =
        mClock.scheduledTimer(kIdleInterval, false, [this](VLTimer&) { timerBeginsIdling(); });
}

void VLCursor::timerBeginsIdling()
{
    if (mHidden)
        return;
    mHidden = true;
    QApplication::setOverrideCursor(Qt::BlankCursor);
}

void VLCursor::show()
{
    if (!mHidden)
        return;
    mHidden = false;
    QApplication::restoreOverrideCursor();
}

bool VLCursor::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        show(); // hidden until the mouse moves
        [[fallthrough]];
    // Keys, clicks and the wheel restart the wait but leave a hidden pointer hidden.
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        if (watched->isWidgetType())
            arm();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
