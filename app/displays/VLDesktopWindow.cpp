#include "VLDesktopWindow.h"

#include "VLDeskArtGeometry.h"
#include "VLSkewedImageView.h"
#include "defaults/VLUserDefaults.h"
#include "desktop/VLDesktopLayer.h"
#include "log/VLLog.h"
#include "time/VLFade.h"

#include <QGuiApplication>
#include <QScreen>
#include <exception>

namespace
{

const QString kFrameName = QStringLiteral("DeskArt");

} // namespace

VLDesktopWindow::VLDesktopWindow(const QRect& contentRect, VLClock& clock, VLUserDefaults& defaults)
    : VLDisplayWindow(contentRect, Level::Desktop, false), mClock(clock), mDefaults(defaults)
{
    setWindowTitle(QStringLiteral("Desktop Art"));
    VLPlaceOnDesktopLayer(this);
    setAlphaValue(0.0);
    // Only the position is restored: the size always follows from the base size and the
    // "DeskArtFraction" setting.
    if (const std::optional<QRect> saved = mDefaults.frameForName(kFrameName))
        move(saved->topLeft());
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens)
        watchScreen(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watchScreen(screen);
        keepOnScreen();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] { keepOnScreen(); });
    keepOnScreen();
    hide();
}

void VLDesktopWindow::watchScreen(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, [this] { keepOnScreen(); });
}

void VLDesktopWindow::keepOnScreen()
{
    QList<QRect> frames;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens)
        frames << screen->geometry();
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect frame =
        VLFrameKeptOnScreens(geometry(), frames, primary ? primary->geometry() : QRect());
    if (frame.topLeft() != pos())
        move(frame.topLeft());
    if (artView)
        artView->updateMatrix();
}

void VLDesktopWindow::saveFrame()
{
    // Called from event handlers: a settings file that cannot be written is logged, not thrown.
    try {
        mDefaults.saveFrame(kFrameName, geometry());
    } catch (const std::exception& error) {
        VLLog(0, QString::fromUtf8(error.what()));
    }
}

void VLDesktopWindow::orderBack()
{
    if (isVisible())
        return;
    // Both go to the bottom, the text first, so that it stays above the art: without a
    // compositor the art window's clear parts are not see-through and would hide the text.
    if (auto* text = qobject_cast<VLDisplayWindow*>(textWindow))
        text->orderBackWindow();
    orderBackWindow();
    mFadeDir = 0;
    VLFade::run(mClock, [this](double progress) { animationDidReachProgressMark(progress); });
    animationDidReachProgressMark(1.0);
}

void VLDesktopWindow::orderOut()
{
    if (artView && artView->hasImage()) {
        mFadeDir = 1;
        VLFade::run(mClock, [this](double progress) { animationDidReachProgressMark(progress); });
    }
    orderOutWindow();
    if (textWindow)
        textWindow->hide();
    mFadeDir = 1;
    animationDidReachProgressMark(1.0);
}

void VLDesktopWindow::animationDidReachProgressMark(double progress)
{
    const double alpha = mFadeDir ? 1.0 - progress : progress;
    setAlphaValue(alpha);
    if (auto* text = qobject_cast<VLDisplayWindow*>(textWindow))
        text->setAlphaValue(alpha);
}
