/*
 * Moves the view itself between the split view and a full-screen child window, and runs the track
 * overlay above the selected cover. toggleFullScreen flips the flag and calls enterFullScreen or
 * exitFullScreen while the screens are black; exit takes down what enter built. showMenu, hideMenu
 * and toggleMenu share one window, kept between uses, and one timer, which stands either for a
 * retry of showMenu or for a delayed hide. Each of them therefore cancels the pending timer before
 * it sets another or changes the window.
 */
#include "InfoView.h"
#include "MenuView.h"
#include "VLBorderlessWindow.h"
#include "VLBrowserController.h"
#include "VLCursor.h"
#include "VLImageFlowView.h"
#include "VLScreenFade.h"
#include "VLSplitView.h"
#include "defaults/VLUserDefaults.h"
#include "desktop/VLWindowSystem.h"
#include "library/VLDataManager.h"
#include "notifications/VLNotificationCenter.h"
#include "text/VLTextHelpers.h"
#include "time/VLClock.h"
#include "time/VLTimer.h"

#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

// Full screen and the track overlay of the cover-flow view.

namespace
{

// The info bar: a full-width strip 80 high whose bottom edge is 50 above the screen's.
constexpr int kInfoBarHeight = 80;
constexpr int kInfoBarLift = 50;
constexpr double kMenuRetry = 0.1;
constexpr double kMenuFade = 0.25;
// Longer than kMenuFade, so the window is hidden after its fade has run out and not in the middle
// of it.
constexpr double kMenuFadeOutDelay = 0.3;

} // namespace

void VLImageFlowView::toggleFullScreen()
{
    VLScreenFade fade(mPlatform.clock);
    fade.toBlack();
    // Flipped before the controller is called, so that it finds isFullScreen() in agreement with
    // the argument it gets.
    fullscreen = !fullscreen;
    if (mainController)
        mainController->willEnterFullscreen(fullscreen);
    if (fullscreen)
        enterFullScreen();
    else
        exitFullScreen();
    fade.fromBlack();
}

void VLImageFlowView::enterFullScreen()
{
    fullscreen = true;
    // Read while the view is still in the browser window; once it is moved below, window() means
    // the full-screen window.
    QScreen* screen = window()->screen();
    // Null when the parent is not a split view; exitFullScreen then leaves the view without a
    // parent.
    mSplitView = qobject_cast<VLSplitView*>(parentWidget());
    // Owned by the browser window, so that the view goes with it even while in full screen.
    mFullScreenWindow = new QWidget(window(), Qt::Window | Qt::FramelessWindowHint);
    mFullScreenWindow->setWindowTitle(window()->windowTitle());
    QPalette black = mFullScreenWindow->palette();
    black.setColor(QPalette::Window, Qt::black);
    mFullScreenWindow->setPalette(black);
    mFullScreenWindow->setAutoFillBackground(true);
    mFullScreenWindow->setGeometry(screen->geometry());
    auto* layout = new QVBoxLayout(mFullScreenWindow);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(this);
    // Adding the view to the layout gives it a new parent, and Qt hides a widget when its parent
    // changes.
    show();
    mFullScreenWindow->showFullScreen();

    const QRect frame = mFullScreenWindow->geometry();
    // On a screen 1080 high the bar's top is at 1080 - 50 - 80 = 950 and it ends at 1030.
    mInfoWindow = new VLBorderlessWindow(
        QRect(frame.x(), frame.y() + frame.height() - kInfoBarLift - kInfoBarHeight, frame.width(),
              kInfoBarHeight),
        mFullScreenWindow);
    infoView = new InfoView(QRect(0, 0, frame.width(), kInfoBarHeight));
    mInfoWindow->setContentView(infoView);

    // Has to follow the creation of infoView, because in full screen reportSelection writes the
    // titles there.
    setSelectedIndex(selectedIndex());
    idleTimer = std::make_unique<VLCursor>(mPlatform.clock);
    setFocus(Qt::OtherFocusReason);
    mFullScreenWindow->raise();
    mFullScreenWindow->activateWindow();
    mInfoWindow->show();
    mInfoWindow->raise();
    mPlatform.center.post(QStringLiteral("startListening"));
}

void VLImageFlowView::exitFullScreen()
{
    fullscreen = false;
    hideMenu();
    if (mInfoWindow)
        mInfoWindow->close();
    // Cleared along with infoView, which reportSelection tests before it uses it.
    mInfoWindow = nullptr;
    infoView = nullptr;
    idleTimer.reset();

    // Back as the first (left) pane of the split view, the track list collapsed.
    if (mSplitView) {
        mSplitView->insertWidget(0, this);
        show();
        mSplitView->hideList();
    } else {
        setParent(nullptr);
    }
    // The view must have its new parent by now: deleting a widget deletes its children, and the
    // view was one. The QPointer becomes null by itself.
    delete mFullScreenWindow;
    window()->update();
    setFocus(Qt::OtherFocusReason);
    if (mPlatform.defaults.boolForKey(QStringLiteral("ListenToRemoteInFullscreenOnly")))
        mPlatform.center.post(QStringLiteral("stopListening"));
}

void VLImageFlowView::showMenu()
{
    // Drops a waiting retry, or the delayed hide of a fade-out that would otherwise close the
    // overlay just opened.
    if (mMenuTimer)
        mMenuTimer->invalidate();
    // The overlay covers the selected cover's resting place, so it waits, trying again until the
    // glide has ended.
    if (isAnimating()) {
        mMenuTimer = mPlatform.clock.performAfterDelay(kMenuRetry, [this] { showMenu(); });
        return;
    }
    if (!mDataSource)
        return;
    // The selected cover's frame, 2 larger on every side, on the screen.
    const QRectF cover = selectedImageFrame().adjusted(-2, -2, 2, 2);
    // A cover of side 200 at (100, 50) gives a frame of side 204 at (98, 48), then moved to screen
    // coordinates.
    const QRect frame(mapToGlobal(cover.topLeft().toPoint()), cover.size().toSize());
    if (!menuView) {
        mMenuWindow = std::make_unique<VLBorderlessWindow>(frame, nullptr);
        // The unique_ptr owns the window, so closing it must not delete it.
        mMenuWindow->setAttribute(Qt::WA_DeleteOnClose, false);
        menuView = new MenuView(mPlatform.clock);
        mMenuWindow->setContentView(menuView);
        menuView->songSelected = [this](int row) {
            if (mainController)
                mainController->songSelected(row);
        };
        menuView->orderOut = [this] { hideMenu(); };
    }
    QList<QStringList> rows;
    // Without a track list the overlay opens with no rows. The total time is divided by 1000 and
    // the rest dropped: 215400 is formatted as 215.
    for (const VLTrackRef& track : mDataSource->tracksOfCurrentSelection().value_or(VLTrackList()))
        rows.push_back({track->name(), timeString(int(track->totalTime() / 1000))});
    mMenuWindow->setGeometry(frame);
    menuView->setMenuItems(rows);
    // Fully transparent before it is shown, so the fade starts from nothing without a flash.
    VLWindowSystem::setWindowOpacity(mMenuWindow.get(), 0.0);
    // A window manager keeps the focused full-screen window above every other window but its
    // own transients: the overlay is one of the full-screen window of the moment.
    mMenuWindow->winId();
    // winId() above forces the native window into being; before the first show there may be no
    // handle without it. The parent is set at each opening, as every entry into full screen makes
    // a new window.
    if (QWindow* handle = mMenuWindow->windowHandle())
        handle->setTransientParent(mFullScreenWindow ? mFullScreenWindow->windowHandle() : nullptr);
    mMenuWindow->show();
    mMenuWindow->raise();
    menuView->fadeWindowTo(1.0, kMenuFade);
}

void VLImageFlowView::hideMenu()
{
    if (!menuIsVisible())
        return;
    if (mMenuTimer)
        mMenuTimer->invalidate();
    // A fade still running must not go on changing a window that is hidden.
    menuView->stopFading();
    mMenuWindow->hide();
    if (QWidget* w = window()) {
        // Hands the keyboard back to the window the view is in.
        w->raise();
        w->activateWindow();
    }
}

void VLImageFlowView::toggleMenu()
{
    // An overlay that is fading out still counts as visible, so another toggle restarts the fade
    // and the delay instead of showing it again.
    if (!menuIsVisible()) {
        showMenu();
        return;
    }
    menuView->fadeWindowTo(0.0, kMenuFade);
    if (mMenuTimer)
        mMenuTimer->invalidate();
    mMenuTimer = mPlatform.clock.performAfterDelay(kMenuFadeOutDelay, [this] { hideMenu(); });
}

bool VLImageFlowView::menuIsVisible() const
{
    // The window outlives hideMenu, so its existence alone does not tell whether the overlay is
    // open.
    return mMenuWindow && mMenuWindow->isVisible();
}
