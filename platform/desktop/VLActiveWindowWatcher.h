#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

// Which window the window manager holds active (the root window's _NET_ACTIVE_WINDOW), reported
// as whether it is one of the program's own top-level windows. Another program's window coming to
// the front changes it; a keyboard grab (a panel's menu, a launcher) takes the input focus from
// the program but leaves it as it is. Main thread only; inert off X11.
class VLActiveWindowWatcher : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    VLActiveWindowWatcher();
    ~VLActiveWindowWatcher() override;

    // Whether the window manager keeps _NET_ACTIVE_WINDOW now (a manager that follows the
    // freedesktop window-manager hints lists it in _NET_SUPPORTED).
    bool isSupported() const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // The active window changed: one of the program's (`ours`), or another program's or none.
    void activeWindowChanged(bool ours);

private:
    bool isActiveWindowOurs() const;

    quint32 mRoot = 0;
    quint32 mActiveAtom = 0;
    quint32 mSupportedAtom = 0;
    bool mOurs = false;
};
