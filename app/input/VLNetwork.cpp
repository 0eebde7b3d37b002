/*
 * Starts and ends the delegate's scrobbling session as the network comes and goes and the machine
 * sleeps and wakes. Reachability reports and workspace notifications both end in delegate calls.
 * They share mReachable, the last known state, and _isSleeping, which holds back the reaction to
 * reports.
 */
#include "VLNetwork.h"

#include "VLNetworkDelegate.h"
#include "network/VLReachability.h"
#include "text/VLLocalized.h"
#include "workspace/VLWorkspace.h"

VLNetwork::VLNetwork(VLNetworkDelegate& delegate, VLReachability& reachability,
                     VLWorkspace& workspace)
    : delegate(delegate), mReachability(reachability), mWorkspace(workspace)
{
    registerForNetworkNotifications();
    VLNotificationCenter& center = mWorkspace.notificationCenter();
    center.addObserver(this, VLWorkspaceWillSleepNotification,
                       [this](const VLNotification&) { machineWillSleep(); });
    center.addObserver(this, VLWorkspaceDidWakeNotification,
                       [this](const VLNotification&) { machineDidWake(); });
}

VLNetwork::~VLNetwork()
{
    mWorkspace.notificationCenter().removeObserver(this);
    // Replaces the callback that captures this with an empty one.
    mReachability.schedule({});
}

void VLNetwork::registerForNetworkNotifications()
{
    mReachability.schedule(
        [this](const VLReachabilityReport& reachability) { report(reachability); });
}

void VLNetwork::report(const VLReachabilityReport& reachability)
{
    if (!reachability.note.isEmpty() && !mNoteLogged) {
        // Only the first non-empty note is logged; the flags are handled on each report.
        mNoteLogged = true;
        delegate.log(reachability.note);
    }
    networkStatusChanged(reachability.flags);
}

void VLNetwork::networkStatusChanged(std::uint32_t flags)
{
    // Either bit alone means unreachable. The result is stored before the sleep check, because
    // machineDidWake relies on a change reported during sleep.
    mReachable = !(flags & (VLReachabilityConnectionRequired | VLReachabilityInterventionRequired));
    if (_isSleeping)
        return;
    if (mReachable) {
        delegate.log(VLLocalized("Connected to internet"));
        delegate.setupScrobbler(&delegate);
    } else {
        delegate.log(VLLocalized("Disconnected from internet"));
        delegate.endSession();
    }
}

void VLNetwork::machineWillSleep()
{
    delegate.log(VLLocalized("Machine will sleep"));
    delegate.endSession();
    _isSleeping = true;
}

void VLNetwork::machineDidWake()
{
    delegate.log(VLLocalized("Machine did wake"));
    _isSleeping = false;
    // If the network is down, the session waits for the next report that says it is reachable.
    if (mReachable)
        delegate.setupScrobbler(&delegate);
}
