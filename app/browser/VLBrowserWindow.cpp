/*
 * Shows a frameless main window with its own title bar above a content view, and fades it in and
 * out when a clock is set. orderBack and fadeOut both go through animateAlpha, while a separate
 * timer calls orderOut to hide the window after a fade-out; that timer being valid is what "fading
 * out" means here. Moves and resizes of the shown window save its frame, and a resize first lets
 * the delegate correct the size.
 */
#include "VLBrowserWindow.h"

#include "VLBrowserController.h"
#include "VLImageFlowView.h"
#include "VLTitleBarView.h"
#include "controls/VLAutoresizingView.h"
#include "defaults/VLUserDefaults.h"
#include "desktop/VLWindowSystem.h"
#include "time/VLClock.h"
#include "time/VLTimer.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QPainter>

VLBrowserWindow::VLBrowserWindow(const QRect& contentRect)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QString());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(400, 81);
    mTitleBar = new VLTitleBarView(this);
    mContentView = new VLAutoresizingView(this);
    // `contentRect` describes the content alone, so the title bar's height is added to keep the
    // content at the size asked for.
    setGeometry(contentRect.x(), contentRect.y(), contentRect.width(),
                contentRect.height() + VLTitleBarView::kHeight);
    layoutContent();
    connect(mTitleBar->closeButton(), &QAbstractButton::clicked, this, &VLBrowserWindow::fadeOut);
    hide();
}

namespace
{
constexpr int kFadeSteps = 15;
} // namespace

VLBrowserWindow::~VLBrowserWindow()
{
    // Both timers' callbacks capture `this`, so they must not fire after the window is gone.
    for (const std::shared_ptr<VLTimer>& timer : {mAlphaAnimation, mOrderOutTimer})
        if (timer)
            timer->invalidate();
}

void VLBrowserWindow::orderBack()
{
    // Has to come before the visibility test: a window fading out is still visible, and returning
    // there would let the pending timer hide it.
    if (isFadingOut()) {
        mOrderOutTimer->invalidate();
        animateAlpha(1.0);
        return;
    }
    if (isVisible())
        return;
    if (tickerView)
        tickerView->show();
    // Made clear before it is shown, so the first frame does not flash at full opacity. Without a
    // clock there is no fade, and animateAlpha sets the opacity at once.
    if (clock)
        VLWindowSystem::setWindowOpacity(this, 0.0);
    show();
    raise();
    activateWindow();
    animateAlpha(1.0);
}

void VLBrowserWindow::fadeOut()
{
    if (!isVisible() || isFadingOut())
        return;
    if (!clock) {
        orderOut();
        return;
    }
    animateAlpha(0.0);
    mOrderOutTimer = clock->performAfterDelay(kOrderOutDelay, [this] { orderOut(); });
}

bool VLBrowserWindow::isFadingOut() const
{
    return mOrderOutTimer && mOrderOutTimer->isValid();
}

void VLBrowserWindow::animateAlpha(double alpha)
{
    if (mAlphaAnimation)
        mAlphaAnimation->invalidate();
    if (!clock) {
        VLWindowSystem::setWindowOpacity(this, alpha);
        return;
    }
    // Starts from the present opacity, so a fade turned round midway does not jump: from 0.4
    // towards 1.0, step 3 of 15 gives 0.4 + 0.6 x 0.2 = 0.52.
    const double from = windowOpacity();
    auto step = std::make_shared<int>(0);
    mAlphaAnimation = clock->scheduledTimer(
        kFadeDuration / kFadeSteps, true, [this, step, from, alpha](VLTimer& timer) {
            const double t = double(++*step) / kFadeSteps;
            VLWindowSystem::setWindowOpacity(this, from + (alpha - from) * t);
            if (*step >= kFadeSteps)
                timer.invalidate();
        });
}

void VLBrowserWindow::orderOut()
{
    if (mOrderOutTimer)
        mOrderOutTimer->invalidate();
    if (mAlphaAnimation)
        mAlphaAnimation->invalidate();
    hide();
    // Reset once hidden, so that the finished fade does not leave the window clear the next time
    // it is shown.
    VLWindowSystem::setWindowOpacity(this, 1.0);
    if (tickerView)
        tickerView->hide();
}

void VLBrowserWindow::setFrameAutosaveName(const QString& name, VLUserDefaults* defaults)
{
    mFrameName = name;
    mDefaults = defaults;
}

bool VLBrowserWindow::setFrameUsingName(const QString& name)
{
    // setFrameAutosaveName must come first, as it supplies the defaults. A missing or empty stored
    // frame leaves the window as it is and answers false.
    if (!mDefaults)
        return false;
    const std::optional<QRect> frame = mDefaults->frameForName(name);
    if (!frame || frame->width() <= 0 || frame->height() <= 0)
        return false;
    setFrame(*frame);
    return true;
}

void VLBrowserWindow::setFrame(const QRect& frame)
{
    setGeometry(frame);
    // Qt holds back the resize event of a hidden window until it is shown, so the layout is done
    // here as well.
    layoutContent();
}

void VLBrowserWindow::layoutContent()
{
    mTitleBar->setGeometry(0, 0, width(), VLTitleBarView::kHeight);
    mTitleBar->layoutSubviews();
    mContentView->setGeometry(0, VLTitleBarView::kHeight, width(),
                              qMax(0, height() - VLTitleBarView::kHeight));
    mContentView->layoutSubviews();
}

void VLBrowserWindow::saveFrame()
{
    if (!mDefaults || mFrameName.isEmpty() || !isVisible())
        return;
    try {
        mDefaults->saveFrame(mFrameName, geometry());
    } catch (const std::exception&) {
        // The frame is kept in memory; the next change tries to write it again.
    }
}

void VLBrowserWindow::resizeEvent(QResizeEvent* event)
{
    // When the delegate answers another size, resize() brings a second resize event, and that one
    // does the layout, the saving and the notices for the final size; this one returns.
    // `mSnapping` keeps the second from asking the delegate again.
    QWidget::resizeEvent(event);
    // A resize of the shown window may snap (the compact form and back); the top edge stays.
    if (delegate && isVisible() && !mSnapping) {
        const QSize snapped = delegate->windowWillResize(size());
        if (snapped != size()) {
            mSnapping = true;
            resize(snapped);
            mSnapping = false;
            return;
        }
    }
    layoutContent();
    saveFrame();
    if (delegate)
        delegate->windowDidResize();
    emit didResize();
}

void VLBrowserWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    saveFrame();
}

void VLBrowserWindow::closeEvent(QCloseEvent* event)
{
    // Accepting the event would hide the window at once; ignoring it leaves the window up for the
    // fade, and orderOut hides it at the end.
    event->ignore();
    fadeOut();
}

void VLBrowserWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(20, 20, 22));
}
