#pragma once

#include "VLReachability.h"

#include <QDBusConnection>
#include <QObject>

// Reachability from NetworkManager on the system bus: its "State" property and StateChanged
// signal. Only full connectivity (NM_STATE_CONNECTED_GLOBAL) or an unknown state counts as
// reachable. Without NetworkManager the single report says the network is up, with a note.
class VLNetworkManagerReachability : public QObject, public VLReachability
{
    Q_OBJECT
public:
    explicit VLNetworkManagerReachability(QDBusConnection systemBus = QDBusConnection::systemBus(),
                                          QObject* parent = nullptr);

    void schedule(Callback callback) override;

    // The flags of a NetworkManager state (NMState).
    static std::uint32_t flagsForState(uint state);

private slots:
    void stateChanged(uint state);

private:
    void deliver(const VLReachabilityReport& report);

    QDBusConnection mBus;
    Callback mCallback;
};
