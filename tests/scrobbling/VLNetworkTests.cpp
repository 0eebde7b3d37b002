// The network and sleep monitor over stand-ins of NetworkManager and logind on a private bus,
// with a delegate that records what it is told.
#include "VLPrivateSessionBus.h"
#include "VLScrobblingTestSupport.h"
#include "VLSystemBusStandIns.h"
#include "input/VLNetwork.h"
#include "input/VLNetworkDelegate.h"
#include "network/VLNetworkManagerReachability.h"
#include "workspace/VLQtWorkspace.h"

#include <gtest/gtest.h>

namespace
{

constexpr uint kConnectedGlobal = 70;
constexpr uint kDisconnected = 20;

// Keeps log lines and session calls in one list, so the tests can check their order relative to
// each other and not just that they happened.
class RecordingDelegate : public VLNetworkDelegate
{
public:
    void log(const QString& message) override { calls.append(message); }
    void setupScrobbler(const void* sender) override
    {
        calls.append(QStringLiteral("setupScrobbler"));
        lastSender = sender;
    }
    void endSession() override { calls.append(QStringLiteral("endSession")); }

    QStringList calls;
    const void* lastSender = nullptr;
};

class VLNetworkTest : public ::testing::Test
{
protected:
    VLPrivateSessionBus bus;
    QDBusConnection peer = bus.connect(QStringLiteral("peer"));
    QDBusConnection program = bus.connect(QStringLiteral("program"));
    RecordingDelegate delegate;
};

TEST_F(VLNetworkTest, TheFirstReportOpensTheSessionAndChangesFollow)
{
    ASSERT_TRUE(bus.isRunning());
    VLNetworkManagerStandIn networkManager(peer, kConnectedGlobal);
    VLNetworkManagerReachability reachability(program);
    VLQtWorkspace workspace(program);
    VLNetwork network(delegate, reachability, workspace);

    // Two calls make up one report of a network that is up: the log line, then the login.
    ASSERT_TRUE(runUntil([&] { return delegate.calls.size() == 2; }));
    EXPECT_EQ(delegate.calls, (QStringList{"Connected to internet", "setupScrobbler"}));
    // The delegate itself is passed as the sender, not the VLNetwork object.
    EXPECT_EQ(delegate.lastSender, &delegate);

    networkManager.setState(kDisconnected);
    ASSERT_TRUE(runUntil([&] { return delegate.calls.size() == 4; }));
    // mid(2) skips the two calls of the first report, so this compares just what the disconnection
    // added.
    EXPECT_EQ(delegate.calls.mid(2), (QStringList{"Disconnected from internet", "endSession"}));
}

TEST_F(VLNetworkTest, OnlyFullConnectivityCountsAsUp)
{
    const std::pair<uint, std::uint32_t> states[] = {
        {0, VLReachabilityReachable},           // unknown: taken as up
        {10, VLReachabilityConnectionRequired}, // asleep
        {20, VLReachabilityConnectionRequired}, // disconnected
        {40, VLReachabilityConnectionRequired}, // connecting
        {50, VLReachabilityConnectionRequired}, // local only
        {60, VLReachabilityConnectionRequired}, // site only (a captive portal)
        {kConnectedGlobal, VLReachabilityReachable},
    };
    // The mapping is a static function, so the table is checked without any signal on the bus.
    for (const auto& [state, flags] : states)
        EXPECT_EQ(VLNetworkManagerReachability::flagsForState(state), flags) << state;
}

TEST_F(VLNetworkTest, FlagsDecideAsTheyAre)
{
    // Drops the callback, so no report arrives by itself and the calls recorded below come from
    // networkStatusChanged() alone.
    struct NoReports : VLReachability {
        void schedule(Callback) override {}
    } reachability;
    VLQtWorkspace workspace(program);
    VLNetwork network(delegate, reachability, workspace);
    // Reachable is necessary but not enough: together with ConnectionRequired it counts as down.
    // An unrelated bit such as 0x10000 changes nothing.
    const std::pair<std::uint32_t, const char*> cases[] = {
        {VLReachabilityReachable, "Connected to internet"},
        {VLReachabilityReachable | 0x10000, "Connected to internet"},
        {VLReachabilityReachable | VLReachabilityConnectionRequired, "Disconnected from internet"},
        {VLReachabilityInterventionRequired, "Disconnected from internet"},
    };
    for (const auto& [flags, line] : cases) {
        delegate.calls.clear();
        network.networkStatusChanged(flags);
        // value(0) gives an empty string when nothing was recorded, so a silent case fails the
        // comparison instead of stopping the program.
        EXPECT_EQ(delegate.calls.value(0), QString::fromLatin1(line)) << flags;
    }
}

TEST_F(VLNetworkTest, WithoutNetworkManagerTheNetworkIsUpAndSaysSoOnce)
{
    VLNetworkManagerReachability reachability(program); // nobody owns the name
    VLQtWorkspace workspace(program);
    VLNetwork network(delegate, reachability, workspace);
    // Three calls: the note about the missing service, then the usual pair for a network that is
    // up.
    ASSERT_TRUE(runUntil([&] { return delegate.calls.size() == 3; }));
    EXPECT_EQ(delegate.calls.at(0),
              QStringLiteral("No NetworkManager on the system bus: the network is taken as up"));
    EXPECT_EQ(delegate.calls.mid(1), (QStringList{"Connected to internet", "setupScrobbler"}));
}

TEST_F(VLNetworkTest, SleepEndsTheSessionUnderADelayLockAndWakingLogsInAgain)
{
    VLNetworkManagerStandIn networkManager(peer, kConnectedGlobal);
    VLLogindStandIn logind(peer);
    VLNetworkManagerReachability reachability(program);
    VLQtWorkspace workspace(program);
    VLNetwork network(delegate, reachability, workspace);
    // The network report and the sleep lock arrive independently, so both are awaited before sleep
    // is announced.
    ASSERT_TRUE(runUntil([&] { return delegate.calls.size() == 2 && logind.lockHeld(); }));
    EXPECT_EQ(logind.inhibitCalls(), QStringList{"sleep:delay"});

    logind.prepareForSleep(true);
    ASSERT_TRUE(runUntil([&] { return network.isSleeping(); }));
    EXPECT_EQ(delegate.calls.mid(2), (QStringList{"Machine will sleep", "endSession"}));
    // The delay lock is what holds the sleep back. It has to be let go after endSession, or the
    // machine would wait for logind's time limit.
    ASSERT_TRUE(runUntil([&] { return !logind.lockHeld(); })) << "released once the session ended";

    // Down and up again while asleep. The network ends where it began, so the wake-up below can
    // log in at once.
    networkManager.setState(kDisconnected);
    networkManager.setState(kConnectedGlobal);
    logind.prepareForSleep(false);
    ASSERT_TRUE(runUntil([&] { return !network.isSleeping(); }));
    // Calls 0 to 3 are the first login and the sleep. Just two follow, without any "Connected" or
    // "Disconnected" line for the changes made during sleep.
    EXPECT_EQ(delegate.calls.mid(4), (QStringList{"Machine did wake", "setupScrobbler"}))
        << "the reports during sleep are only noted; waking on a network that is up logs in";
    ASSERT_TRUE(runUntil([&] { return logind.lockHeld(); })) << "taken again for the next sleep";
    EXPECT_EQ(logind.inhibitCalls().size(), 2);

    // Asleep with the network gone: waking waits for the network's report.
    logind.prepareForSleep(true);
    ASSERT_TRUE(runUntil([&] { return network.isSleeping(); }));
    networkManager.setState(kDisconnected);
    // Waits until the loss has been noted, so that the wake-up is handled with the network known
    // to be down.
    ASSERT_TRUE(runUntil([&] { return !network.isReachable(); }));
    logind.prepareForSleep(false);
    ASSERT_TRUE(runUntil([&] { return !network.isSleeping(); }));
    // The list ends with the wake-up line: no setupScrobbler, as there is no network to log in
    // over.
    EXPECT_EQ(delegate.calls.mid(6), (QStringList{"Machine will sleep", "endSession",
                                                  "Machine did wake"}));
    networkManager.setState(kConnectedGlobal);
    // Eleven is the 6 calls up to the first wake-up, 3 for the second sleep and wake-up, and 2 for
    // the network's return.
    ASSERT_TRUE(runUntil([&] { return delegate.calls.size() == 11; }));
    EXPECT_EQ(delegate.calls.mid(9), (QStringList{"Connected to internet", "setupScrobbler"}));
}

} // namespace
