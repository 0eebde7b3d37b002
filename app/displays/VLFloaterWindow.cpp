/*
 * Shows, fades, times and drags the floater. A fade calls back with its progress, and mFadeDir,
 * set before the fade starts, tells the callback whether to raise or lower the alpha. The
 * click-through state doubles as the lock: makeMovable clears it, which enables the panel painting
 * and the dragging, and lockPosition sets it again. Because fades block, code after a fade runs
 * once it has ended.
 */
#include "VLFloaterWindow.h"

#include "VLFloaterDelegate.h"
#include "controls/VLLevelIndicatorGray.h"
#include "defaults/VLUserDefaults.h"
#include "images/VLImages.h"
#include "log/VLLog.h"
#include "text/VLLocalized.h"
#include "time/VLClock.h"
#include "time/VLFade.h"
#include "time/VLTimer.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <exception>

namespace
{

const QString kFrameName = QStringLiteral("Floater");

// Whether some part of `frame` lies on a screen that is attached now.
bool isOnScreen(const QRect& frame)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) {
        if (screen->geometry().intersects(frame))
            return true;
    }
    return false;
}

} // namespace

VLFloaterWindow::VLFloaterWindow(const QRect& contentRect, VLClock& clock, VLUserDefaults& defaults)
    : VLDisplayWindow(contentRect, Level::Above, true), mClock(clock), mDefaults(defaults)
{
    setWindowTitle(QStringLiteral("Floater"));
    bypassWindowManager();
    setAlphaValue(0.0);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        // The default place, 10 pixels from the right edge and 30 from the top: on a 1920-wide
        // screen at x 0 a 300-wide window starts at x 1610.
        move(s.x() + s.width() - width() - 10, s.y() + 30);
    }
    if (const std::optional<QRect> saved = mDefaults.frameForName(kFrameName)) {
        // Takes the saved position but the present size; a frame that touches none of the attached
        // screens is dropped and the default place stays.
        const QRect frame(saved->topLeft(), size());
        if (isOnScreen(frame))
            move(frame.topLeft());
    }
    hide();
}

VLFloaterWindow::~VLFloaterWindow()
{
    // The timer's action captures this, so it must not outlive the window.
    if (timer)
        timer->invalidate();
}

void VLFloaterWindow::awakeFromNib()
{
    if (!button)
        return;
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; text-align: center; background: rgba(255,255,255,36);"
        " border: 1px solid rgba(255,255,255,110); border-radius: 11px; padding: 2px 12px; }"
        "QPushButton:pressed { background: rgba(255,255,255,80); }"));
}

void VLFloaterWindow::orderBack(const QObject* sender)
{
    mFadeDir = 0;
    // An already visible floater skips the fade, so a repeated call just replaces or cancels the
    // hide timer.
    if (!isVisible()) {
        orderBackWindow();
        VLFade::run(mClock, [this](double progress) { animationDidReachProgressMark(progress); });
    }
    if (timer && timer->isValid())
        timer->invalidate();
    timer.reset();
    if (sender)
        timer = mClock.scheduledTimer(kHideDelay, false, [this](VLTimer&) { hideBezel(); });
}

void VLFloaterWindow::orderOut()
{
    mFadeDir = 1;
    VLFade::run(mClock, [this](double progress) { animationDidReachProgressMark(progress); });
    orderOutWindow();
}

void VLFloaterWindow::hideBezel()
{
    orderOut();
    timer.reset();
}

void VLFloaterWindow::animationDidReachProgressMark(double progress)
{
    // At progress 0.25 the alpha is 0.75 while fading out and 0.25 while fading in.
    setAlphaValue(mFadeDir ? 1.0 - progress : progress);
}

void VLFloaterWindow::makeMovable()
{
    if (shadowView)
        shadowView->hide();
    if (ratingIndicator)
        ratingIndicator->hide();
    if (button)
        button->show();
    setIgnoresMouseEvents(false);
    setCursor(Qt::OpenHandCursor);
    if (cover)
        cover->setPixmap(VLImages::pixmapNamed(QStringLiteral("NSApplicationIcon")));
    if (tf1)
        tf1->setText(QStringLiteral("Vellicor"));
    if (tf2)
        tf2->setText(VLLocalized("Drag window to new position"));
    if (tf3)
        tf3->clear();
    update();
    orderBack(nullptr);
}

void VLFloaterWindow::lockPosition()
{
    // Ends a drag still in progress, since the release that would end it may no longer arrive once
    // the window is click-through.
    mDragging = false;
    saveFrame();
    setIgnoresMouseEvents(true);
    unsetCursor();
    orderOut();
    // Changed after orderOut has hidden the window, so the switch back to the track layout is not
    // seen during the fade.
    if (shadowView)
        shadowView->show();
    if (button) {
        button->hide();
        button->setChecked(false);
    }
    if (mainController)
        mainController->updateTrackInfo();
}

void VLFloaterWindow::saveFrame()
{
    // Called from event handlers: a settings file that cannot be written is logged, not thrown.
    try {
        mDefaults.saveFrame(kFrameName, geometry());
    } catch (const std::exception& error) {
        VLLog(0, QString::fromUtf8(error.what()));
    }
}

void VLFloaterWindow::paintEvent(QPaintEvent*)
{
    if (isLocked())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    painter.fillPath(panel, QColor(22, 22, 26, 200));
    QPen outline(QColor(255, 255, 255, 150), 1.5, Qt::DashLine);
    outline.setDashPattern({4, 3});
    painter.setPen(outline);
    painter.drawPath(panel);
}

void VLFloaterWindow::mousePressEvent(QMouseEvent* event)
{
    if (isLocked() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    mDragging = true;
    // The grip point within the window: pressed at (510, 210) with the window at (500, 200) it is
    // (10, 10), and a move to (600, 300) then puts the window at (590, 290).
    mDragOffset = event->globalPosition().toPoint() - pos();
    setCursor(Qt::ClosedHandCursor);
}

void VLFloaterWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!mDragging)
        return;
    move(event->globalPosition().toPoint() - mDragOffset);
}

void VLFloaterWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (!mDragging || event->button() != Qt::LeftButton)
        return;
    mDragging = false;
    setCursor(Qt::OpenHandCursor);
    saveFrame();
}
