#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

class VLActiveWindowWatcher;
class VLApplicationDelegate;

// The running program's life cycle around the Qt application object: finished launching,
// terminate, hide and did-hide, resign active (another program's window came to the front: the
// window manager's active window, where it keeps one, else the focus leaving the program; a
// keyboard grab, such as a panel's menu, is no resigning), reopen and open-files (from a second
// start, through VLSingleInstance). Main thread only.
class VLApplication : public QObject
{
    Q_OBJECT
public:
    VLApplication();
    ~VLApplication() override;

    void setDelegate(VLApplicationDelegate* delegate) { mDelegate = delegate; }
    VLApplicationDelegate* delegate() const { return mDelegate; }

    // Sends applicationDidFinishLaunching once. The launch sequence is a modal session: a
    // terminate request that arrives under it waits for its end.
    void finishLaunching();
    // Sends applicationWillTerminate, then leaves the main loop with `status`. Runs once; later
    // requests are ignored. Under a modal session (a panel, an alert, a blocking fade, the launch
    // sequence) the request is deferred: open panels and alerts are cancelled, and the terminate
    // runs from the main loop once the outermost session has returned.
    void terminate(int status = 0);
    bool isTerminating() const { return mTerminating; }
    // Sends will-hide, hides every visible top-level window, sends did-hide.
    void hide();
    bool isHidden() const { return mHidden; }
    // Shows again the windows that hide() put away.
    void unhide();
    // Brings the program's windows to the front and gives it the focus.
    void activate();
    // A reopen request: asks the delegate with whether any window is visible.
    void reopen();
    void openFiles(const QStringList& paths);
    // The program lost the focus to another program.
    void resignActive();

    bool hasVisibleWindows() const;

private:
    void applicationStateChanged(Qt::ApplicationState state);
    void activeWindowChanged(bool ours);
    void terminateNow(int status);

    VLApplicationDelegate* mDelegate = nullptr;
    bool mLaunched = false;
    bool mTerminating = false; // requested (deferred or done)
    bool mTerminated = false;
    bool mHidden = false;
    bool mWasActive = false;
    QList<QPointer<QWidget>> mHiddenWindows;
    std::unique_ptr<VLActiveWindowWatcher> mActiveWindow;
};
