/*
 * Answers D-Bus calls in place of NetworkManager, logind and polkit, on a connection the test
 * passes in. Each constructor publishes its object under the service's name and path, after which
 * Qt hands incoming calls to handleMessage(), which sends the reply itself and returns true, error
 * replies included. Calls that matter to a test are recorded for it to read back. In the other
 * direction, the setState() and prepareForSleep() methods push signals out over the stored
 * connection.
 */
#include "VLSystemBusStandIns.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace
{

const QString kNMPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kNM = QStringLiteral("org.freedesktop.NetworkManager");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kLogindManager = QStringLiteral("org.freedesktop.login1.Manager");

void publish(QDBusConnection& bus, const QString& service, const QString& path,
             QDBusVirtualObject* object)
{
    // The object goes in before the name, so a client that reacts to the name appearing already
    // finds something to call.
    bus.registerVirtualObject(path, object);
    bus.registerService(service);
}

} // namespace

VLNetworkManagerStandIn::VLNetworkManagerStandIn(QDBusConnection bus, uint state)
    : mBus(std::move(bus)), mState(state)
{
    publish(mBus, kNM, kNMPath, this);
}

void VLNetworkManagerStandIn::setState(uint state)
{
    // The new state is stored before the signal goes out, so a client that answers the signal with
    // a Get reads the new value.
    mState = state;
    QDBusMessage signal = QDBusMessage::createSignal(kNMPath, kNM, QStringLiteral("StateChanged"));
    signal << state;
    mBus.send(signal);
}

bool VLNetworkManagerStandIn::handleMessage(const QDBusMessage& message,
                                            const QDBusConnection& connection)
{
    // Get carries the interface name and then the property name, hence index 1. value() yields an
    // invalid variant when arguments are missing, so a short call ends in the error reply too.
    if (message.member() != QLatin1String("Get") || message.arguments().value(1) != "State") {
        connection.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
        return true;
    }
    // Get is declared to return a variant, so the number travels wrapped; a bare uint would give
    // the reply another signature.
    connection.send(message.createReply(QVariant::fromValue(QDBusVariant(mState))));
    return true;
}

VLLogindStandIn::VLLogindStandIn(QDBusConnection bus) : mBus(std::move(bus))
{
    publish(mBus, QStringLiteral("org.freedesktop.login1"), kLogindPath, this);
}

VLLogindStandIn::~VLLogindStandIn()
{
    if (mLockReadEnd >= 0)
        ::close(mLockReadEnd);
}

void VLLogindStandIn::prepareForSleep(bool sleeping)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(kLogindPath, kLogindManager, QStringLiteral("PrepareForSleep"));
    signal << sleeping;
    mBus.send(signal);
}

bool VLLogindStandIn::lockHeld() const
{
    if (mLockReadEnd < 0)
        return false;
    // The zero timeout makes this a snapshot that never blocks. It relies on holders writing
    // nothing into the pipe, since a byte would make it readable just as a release does.
    pollfd fd{mLockReadEnd, POLLIN, 0};
    return ::poll(&fd, 1, 0) == 0; // end of file (every write end closed) makes it readable
}

bool VLLogindStandIn::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    const QVariantList args = message.arguments();
    if (message.member() != QLatin1String("Inhibit") || args.size() != 4) {
        connection.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
        return true;
    }
    // Arguments 0 and 3 are the "what" and the mode: "sleep" and "delay" are noted as
    // "sleep:delay". The note is made before the pipe exists, so a call that fails below is listed
    // too.
    mCalls.append(args.at(0).toString() + QLatin1Char(':') + args.at(3).toString());
    int ends[2];
    // Close-on-exec keeps both ends out of child programs; an inherited write end would make a
    // released lock look held.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        connection.send(message.createErrorReply(QDBusError::Failed, QStringLiteral("pipe")));
        return true;
    }
    // Just the newest lock is watched: a second Inhibit replaces the read end of the first.
    if (mLockReadEnd >= 0)
        ::close(mLockReadEnd);
    mLockReadEnd = ends[0];
    // The original has to be closed right after the copy, and the copy goes with this scope. What
    // stays open then is the receiver's descriptor, which is what lockHeld() measures.
    const QDBusUnixFileDescriptor lock(ends[1]); // a copy of the write end
    ::close(ends[1]);
    connection.send(message.createReply(QVariant::fromValue(lock)));
    return true;
}

VLPolkitStandIn::VLPolkitStandIn(QDBusConnection bus, bool authorize) : mAuthorize(authorize)
{
    publish(bus, QStringLiteral("org.freedesktop.PolicyKit1"),
            QStringLiteral("/org/freedesktop/PolicyKit1/Authority"), this);
}

bool VLPolkitStandIn::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    const QVariantList args = message.arguments();
    // The five arguments are subject, action id, details, flags and cancellation id; 1 and 3 are
    // the ones kept.
    if (message.member() != QLatin1String("CheckAuthorization") || args.size() != 5) {
        connection.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
        return true;
    }
    mActions.append(args.at(1).toString());
    mFlags = args.at(3).toUInt();
    QDBusArgument result;
    result.beginStructure();
    result << mAuthorize << false;
    // The details map is empty, but its key and value types still have to be named, as they are
    // part of the reply's signature.
    result.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QString>());
    result.endMap();
    result.endStructure();
    connection.send(message.createReply(QVariant::fromValue(result)));
    return true;
}
