/*
 * Turns NetworkManager's state number into reachability reports. schedule() stores the callback,
 * subscribes to the change signal and then asks for the current state without blocking. The answer
 * and each later signal go through flagsForState() and deliver() to that one stored callback.
 * Without a bus connection or a usable answer, the report says reachable and carries the note.
 */
#include "VLNetworkManagerReachability.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

namespace
{

const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kInterface = QStringLiteral("org.freedesktop.NetworkManager");

constexpr uint kStateUnknown = 0;
constexpr uint kStateConnectedGlobal = 70;

} // namespace

VLNetworkManagerReachability::VLNetworkManagerReachability(QDBusConnection systemBus,
                                                           QObject* parent)
    : QObject(parent), mBus(std::move(systemBus))
{
}

// For example, state 70 gives VLReachabilityReachable (2), while state 20 gives
// VLReachabilityConnectionRequired (4).
std::uint32_t VLNetworkManagerReachability::flagsForState(uint state)
{
    if (state == kStateUnknown || state == kStateConnectedGlobal)
        return VLReachabilityReachable;
    return VLReachabilityConnectionRequired;
}

void VLNetworkManagerReachability::schedule(Callback callback)
{
    mCallback = std::move(callback);
    const QString noService = tr("No NetworkManager on the system bus: the network is taken as up");
    if (!mBus.isConnected()) {
        // Queued, so that the callback runs from the event loop after schedule() has returned,
        // just as it does when a D-Bus answer arrives.
        QMetaObject::invokeMethod(
            this,
            [this, noService] {
                deliver({VLReachabilityReachable, noService});
            },
            Qt::QueuedConnection);
        return;
    }
    // Subscribing before asking leaves no gap in which a change of state could go unnoticed.
    mBus.connect(kService, kPath, kInterface, QStringLiteral("StateChanged"), this,
                 SLOT(stateChanged(uint)));
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kInterface << QStringLiteral("State");
    auto* watcher = new QDBusPendingCallWatcher(mBus.asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, noService](QDBusPendingCallWatcher* finished) {
                // The watcher is still emitting the signal handled here, so it must not be deleted
                // directly.
                finished->deleteLater();
                const QDBusMessage reply = finished->reply();
                if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
                    deliver({VLReachabilityReachable, noService});
                    return;
                }
                // Properties.Get wraps the value in a D-Bus variant, hence the two steps of
                // unwrapping. A value that is not a number becomes 0, the unknown state, and so
                // counts as reachable.
                const uint state =
                    reply.arguments().constFirst().value<QDBusVariant>().variant().toUInt();
                deliver({flagsForState(state), {}});
            });
}

void VLNetworkManagerReachability::stateChanged(uint state)
{
    deliver({flagsForState(state), {}});
}

void VLNetworkManagerReachability::deliver(const VLReachabilityReport& report)
{
    if (mCallback)
        mCallback(report);
}
