#pragma once

#include <cstdint>

class VLNetworkDelegate;
class VLReachability;
class VLWorkspace;
struct VLReachabilityReport;

// Watches whether the internet is reachable and whether the machine goes to sleep or wakes up,
// and tells its delegate so that the scrobble session opens when the network comes up and ends
// before the network goes away or the machine sleeps. Reports that arrive while the machine
// sleeps are only noted; waking logs in at once when the network was last reported up. Main
// thread only. The delegate, the reachability source and the workspace outlive the monitor.
class VLNetwork
{
public:
    VLNetwork(VLNetworkDelegate& delegate, VLReachability& reachability, VLWorkspace& workspace);
    ~VLNetwork();
    VLNetwork(const VLNetwork&) = delete;
    VLNetwork& operator=(const VLNetwork&) = delete;

    void networkStatusChanged(std::uint32_t flags);
    void machineWillSleep();
    void machineDidWake();

    bool isSleeping() const { return _isSleeping; }
    // The last report said the network is up (false until the first report).
    bool isReachable() const { return mReachable; }

private:
    void registerForNetworkNotifications();
    void report(const VLReachabilityReport& report);

    bool _isSleeping = false;
    bool mNoteLogged = false;
    bool mReachable = false;
    VLNetworkDelegate& delegate;
    VLReachability& mReachability;
    VLWorkspace& mWorkspace;
};
