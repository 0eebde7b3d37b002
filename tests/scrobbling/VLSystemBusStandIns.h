#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QStringList>

// The peers' side of the system bus protocols the program speaks, each the smallest stand-in
// that answers as the real service does, registered under the real name on a private bus.
// Main thread only; they answer while the test runs the Qt main loop.

// NetworkManager: the "State" property and the StateChanged signal.
class VLNetworkManagerStandIn : public QDBusVirtualObject
{
public:
    VLNetworkManagerStandIn(QDBusConnection bus, uint state);
    // Changes the state and announces it.
    void setState(uint state);

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QDBusConnection mBus;
    uint mState;
};

// logind: Inhibit hands out the write end of a pipe, whose closing (by every holder) is the
// release; PrepareForSleep is sent on request.
class VLLogindStandIn : public QDBusVirtualObject
{
public:
    explicit VLLogindStandIn(QDBusConnection bus);
    ~VLLogindStandIn() override;

    void prepareForSleep(bool sleeping);
    // Inhibitor locks handed out, as "what:mode" texts.
    const QStringList& inhibitCalls() const { return mCalls; }
    // Whether the last lock handed out is still held by someone.
    bool lockHeld() const;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QDBusConnection mBus;
    QStringList mCalls;
    int mLockReadEnd = -1;
};

// polkit's authority: CheckAuthorization answers as set, and remembers what it was asked.
class VLPolkitStandIn : public QDBusVirtualObject
{
public:
    VLPolkitStandIn(QDBusConnection bus, bool authorize);

    const QStringList& actionsChecked() const { return mActions; }
    // The interaction flag of the last request (1: the agent may ask the user).
    uint lastFlags() const { return mFlags; }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    bool mAuthorize;
    QStringList mActions;
    uint mFlags = 0;
};
