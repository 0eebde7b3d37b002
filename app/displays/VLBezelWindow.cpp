/*
 * Shows a panel at full opacity and fades it out after a delay. orderBack() arms a one-shot timer
 * whose action, hideBezel(), calls orderOut(); the fade there reports its progress to
 * animationDidReachProgressMark(), which reads mFadeDir.
 */
#include "VLBezelWindow.h"

#include "time/VLClock.h"
#include "time/VLFade.h"
#include "time/VLTimer.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

VLBezelWindow::VLBezelWindow(const QRect& contentRect, VLClock& clock)
    : VLDisplayWindow(contentRect, Level::Above, true), mClock(clock)
{
    setWindowTitle(QStringLiteral("Bezel"));
    bypassWindowManager();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        const int x = s.x() + s.width() / 2 - width() / 2;
        // On a 1080-high screen the gap is 188, so a 200-high bezel has its top at 692.
        const int bottom = int(std::lround(s.height() / 5.75));
        move(x, s.y() + s.height() - bottom - height());
    }
    hide();
}

VLBezelWindow::~VLBezelWindow()
{
    // The timer's action captures this, so it must not fire after the window is gone.
    if (timer)
        timer->invalidate();
}

void VLBezelWindow::orderBack()
{
    if (timer && timer->isValid())
        timer->invalidate();
    timer = mClock.scheduledTimer(kHideDelay, false, [this](VLTimer&) { hideBezel(); });
    // Undoes the low alpha that an earlier fade-out left behind.
    setAlphaValue(1.0);
    orderBackWindow();
}

void VLBezelWindow::orderOut()
{
    mFadeDir = 1;
    VLFade::run(mClock, [this](double progress) { animationDidReachProgressMark(progress); });
    orderOutWindow();
}

void VLBezelWindow::hideBezel()
{
    orderOut();
    timer.reset();
}

void VLBezelWindow::animationDidReachProgressMark(double progress)
{
    setAlphaValue(mFadeDir ? 1.0 - progress : progress);
}
