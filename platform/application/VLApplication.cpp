/*
 * Passes life-cycle events to a delegate, which may be absent, and guards the one-time events with
 * flags. Requests come in as direct calls, while the loss of focus comes from two signals, Qt's
 * application state and the active-window watcher, which share mWasActive. Quitting goes through
 * terminate, which either calls terminateNow directly or leaves it with VLModalSession until no
 * session is open.
 */
#include "VLApplication.h"

#include "VLApplicationDelegate.h"
#include "VLModalSession.h"
#include "desktop/VLActiveWindowWatcher.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

VLApplication::VLApplication() : mActiveWindow(std::make_unique<VLActiveWindowWatcher>())
{
    // The QApplication must exist before this object is made, because qApp is the sender here.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            &VLApplication::applicationStateChanged);
    connect(mActiveWindow.get(), &VLActiveWindowWatcher::activeWindowChanged, this,
            &VLApplication::activeWindowChanged);
}

VLApplication::~VLApplication() = default;

void VLApplication::finishLaunching()
{
    if (mLaunched)
        return;
    mLaunched = true;
    // This session has no cancel callback: a terminate during the launch lets the delegate finish,
    // while alerts it tries to show return at once.
    VLModalSession launching;
    if (mDelegate)
        mDelegate->applicationDidFinishLaunching();
}

void VLApplication::terminate(int status)
{
    if (mTerminating)
        return;
    mTerminating = true;
    if (!VLModalSession::isOpen()) {
        terminateNow(status);
        return;
    }
    // Whatever runs the session still uses the objects a terminate releases: quit from the main
    // loop once it has returned. exit() only takes effect inside the main loop, which is another
    // reason to get there first.
    QPointer<VLApplication> self(this);
    VLModalSession::whenNoneOpen([self, status] {
        QMetaObject::invokeMethod(
            qApp,
            [self, status] {
                if (self)
                    self->terminateNow(status);
            },
            Qt::QueuedConnection);
    });
    // Comes after the work is registered, so the work is already waiting whenever the outermost
    // session closes.
    VLModalSession::cancelAll();
}

void VLApplication::terminateNow(int status)
{
    if (mTerminated)
        return;
    // Set before the delegate is called, so a terminateNow reached again from its callback does
    // nothing.
    mTerminated = true;
    if (mDelegate)
        mDelegate->applicationWillTerminate();
    QCoreApplication::exit(status);
}

void VLApplication::hide()
{
    if (mDelegate)
        mDelegate->applicationWillHide();
    mHiddenWindows.clear();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            // Held as a QPointer, because a window may be deleted while hidden; unhide then skips
            // it.
            mHiddenWindows.append(window);
            window->hide();
        }
    }
    mHidden = true;
    if (mDelegate)
        mDelegate->applicationDidHide();
}

void VLApplication::unhide()
{
    if (!mHidden)
        return;
    mHidden = false;
    for (const QPointer<QWidget>& window : mHiddenWindows)
        if (window)
            window->show();
    mHiddenWindows.clear();
}

void VLApplication::activate()
{
    unhide();
    if (QWidget* window = QApplication::activeWindow()) {
        window->raise();
        window->activateWindow();
    }
}

void VLApplication::reopen()
{
    const bool visible = hasVisibleWindows();
    if (mDelegate)
        mDelegate->applicationShouldHandleReopen(visible);
}

void VLApplication::openFiles(const QStringList& paths)
{
    if (mDelegate && !paths.isEmpty())
        mDelegate->applicationOpenFiles(paths);
}

void VLApplication::resignActive()
{
    if (mDelegate)
        mDelegate->applicationDidResignActive();
}

bool VLApplication::hasVisibleWindows() const
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->isWindow())
            return true;
    return false;
}

// Without a supported watcher, active followed by inactive sends one resign, and a second inactive
// finds mWasActive false. With a supported one this returns before clearing the flag, so that
// activeWindowChanged can still send the resign.
void VLApplication::applicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive) {
        mWasActive = true;
    } else if (state == Qt::ApplicationInactive && mWasActive) {
        // The focus also goes when another program grabs the keyboard; where the window manager
        // keeps an active window, its change tells (activeWindowChanged).
        if (mActiveWindow->isSupported())
            return;
        mWasActive = false;
        resignActive();
    }
}

// A report that another program's window is active counts only after this program has been active,
// so none is sent for a start in the background.
void VLApplication::activeWindowChanged(bool ours)
{
    if (ours) {
        mWasActive = true;
    } else if (mWasActive) {
        mWasActive = false;
        resignActive();
    }
}
