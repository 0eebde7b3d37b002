#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class VLApplicationDelegate;

// The running program's life cycle around the Qt application object: finished launching,
// terminate, hide and did-hide, resign active (another program took the focus), reopen and
// open-files (from a second start, through VLSingleInstance). Main thread only.
class VLApplication : public QObject
{
    Q_OBJECT
public:
    VLApplication();

    void setDelegate(VLApplicationDelegate* delegate) { mDelegate = delegate; }
    VLApplicationDelegate* delegate() const { return mDelegate; }

    // Sends applicationDidFinishLaunching once.
    void finishLaunching();
    // Sends applicationWillTerminate, then leaves the main loop with `status`.
    void terminate(int status = 0);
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

    VLApplicationDelegate* mDelegate = nullptr;
    bool mLaunched = false;
    bool mTerminating = false;
    bool mHidden = false;
    bool mWasActive = false;
    QList<QPointer<QWidget>> mHiddenWindows;
};
