#pragma once

#include "VLHotKeyCenter.h"
#include "VLPortalShortcut.h"

#include <QDBusConnection>
#include <QObject>
#include <map>

class QDBusMessage;

// The hot-key registry of a Wayland session: the desktop's shortcuts portal
// (org.freedesktop.portal.GlobalShortcuts on org.freedesktop.portal.Desktop). One portal session
// for the program binds every registered hot key under its identifier, with its description and
// its combination as the preferred trigger. The desktop decides the keys: what it assigned comes
// back (assignedTrigger) and is followed when its settings change it; a press arrives as the
// portal's Activated signal and fires the hot key. Registrations made in one turn of the event
// loop are bound together, once the loop runs.
// Without the portal (GNOME before 48, most wlroots desktops) the binding is Binding::None and
// nothing is bound. A failed request is logged; its hot keys then never fire. Main thread only.
class VLPortalHotKeyCenter : public QObject, public VLHotKeyCenter
{
    Q_OBJECT
public:
    // Asks `bus` whether the portal offers global shortcuts (blocking, at most a few seconds
    // while the bus starts the portal). `sessionToken` names the portal session: the desktop
    // keeps the keys it assigned under it from one run to the next.
    explicit VLPortalHotKeyCenter(QDBusConnection bus = QDBusConnection::sessionBus(),
                                  QString sessionToken = QStringLiteral("vellicor"));
    ~VLPortalHotKeyCenter() override;

    bool isAvailable() const { return mAvailable; }
    // Whether the desktop has answered the latest binding (false while one is under way).
    bool isBound() const { return mState == State::Bound && !mBindingScheduled && !mRebind; }

    Binding binding() const override { return mAvailable ? Binding::Desktop : Binding::None; }
    QString assignedTrigger(const QString& identifier) const override;
    void setAssignmentsChangedHandler(std::function<void()> handler) override;
    const VLHotKey* hotKeyWithIdentifier(const QString& identifier) const override;
    // Registered: bound at the next turn of the event loop; Unavailable without the portal.
    Status registerHotKey(const VLHotKey& hotKey) override;
    void unregisterHotKey(const QString& identifier) override;

private slots:
    void sessionCreated(uint response, const QVariantMap& results);
    void shortcutsBound(uint response, const QVariantMap& results);
    void activated(const QDBusMessage& message);
    void shortcutsChanged(const QDBusMessage& message);

private:
    enum class State { Idle, CreatingSession, Binding, Bound, Failed };

    void scheduleBinding();
    void bind();
    VLPortalShortcutList shortcuts() const;
    // Calls the portal's `method` with `arguments` and `options` (which gets the request's
    // handle token); its Response goes to `slot`. False, logged, when the call fails.
    bool request(const QString& method, QVariantList arguments, QVariantMap options,
                 const char* slot);
    void endRequest();
    bool failed(const QString& method, uint response);
    void takeAssignments(const VLPortalShortcutList& shortcuts);

    QDBusConnection mBus;
    QString mToken;
    bool mAvailable = false;
    State mState = State::Idle;
    bool mBindingScheduled = false;
    bool mRebind = false; // registrations changed while a request was under way
    QString mSession;
    QString mRequestPath;
    const char* mRequestSlot = nullptr;
    int mRequests = 0;
    bool mLoggedAssignments = false;
    std::map<QString, VLHotKey> mHotKeys;
    std::map<QString, QString> mAssigned;
    std::function<void()> mAssignmentsChanged;
};
