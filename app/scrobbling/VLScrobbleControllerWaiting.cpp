// Plays waiting to be sent: how many, and why, in the status line and the log.
#include "VLScrobbleController.h"
#include "input/VLNetwork.h"
#include "text/VLFormat.h"
#include "text/VLLocalized.h"

#include <plaudex/Plaudex.h>

// The first test that holds wins: with the network down and the password refused, only "no
// network" is given. Empty means none of these causes applies.
QString VLScrobbleController::waitReason() const
{
    if (mNetwork && !mNetwork->isReachable())
        return VLLocalized("no network");
    if (mPasswordRefused)
        return VLLocalized("the password refused");
    if (mServiceFailed)
        return VLLocalized("the service unreachable");
    if (!mScrobbler || !mScrobbler->isConnected())
        return VLLocalized("not logged in");
    return {};
}

// Three plays with the network down give "3 plays waiting to be sent (no network)"; without a
// reason the brackets are left out.
QString VLScrobbleController::waitingText(std::size_t count) const
{
    const QString plays = count == 1
                              ? VLLocalized("1 play waiting to be sent")
                              : VLFormat(VLLocalized("%d plays waiting to be sent"), count);
    const QString reason = waitReason();
    return reason.isEmpty() ? plays : VLFormat(QStringLiteral("%@ (%@)"), plays, reason);
}

void VLScrobbleController::showWaitingPlays()
{
    const std::size_t count = mScrobbler ? mScrobbler->queuedRequestCount() : 0;
    // Only growth is logged: 2 to 3 is, 3 to 3 or 3 to 1 is not.
    if (count > mWaitingPlays)
        log(waitingText(count));
    // Stored after a fall too, so the next rise is measured from the lower count.
    mWaitingPlays = count;
    showStatus();
}
