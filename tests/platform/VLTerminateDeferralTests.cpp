// A terminate request under a modal session (a panel, an alert, a blocking fade, the launch
// sequence) waits until the outermost one has returned, then runs once from the main loop.
#include "VLTestPlatform.h"
#include "application/VLApplication.h"
#include "application/VLApplicationDelegate.h"
#include "application/VLModalSession.h"
#include "time/VLFade.h"

#include <QCoreApplication>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// Counts the terminations and lets a test run code in the middle of the launch. `launched` is set
// after that code, so it also shows that the launch went on to its end despite a terminate
// request.
struct Delegate : VLApplicationDelegate {
    void applicationDidFinishLaunching() override
    {
        // Most tests leave the hook unset, and calling an empty std::function throws.
        if (duringLaunch)
            duringLaunch();
        launched = true;
    }
    void applicationWillTerminate() override { ++terminations; }

    std::function<void()> duringLaunch;
    bool launched = false;
    int terminations = 0;
};

class VLTerminateDeferral : public ::testing::Test
{
protected:
    VLTerminateDeferral() { application.setDelegate(&delegate); }
    // What the main loop does next: runs the queued work.
    static void returnToMainLoop() { QCoreApplication::sendPostedEvents(); }

    VLTestPlatform services;
    // Declared before the application, which is given its address, so the delegate is destroyed
    // after it.
    Delegate delegate;
    VLApplication application;
};

TEST_F(VLTerminateDeferral, OutsideAnySessionTerminatesAtOnceAndOnlyOnce)
{
    application.terminate(0);
    application.terminate(0);
    EXPECT_EQ(delegate.terminations, 1);
    EXPECT_TRUE(application.isTerminating());
}

TEST_F(VLTerminateDeferral, UnderTheLaunchSequenceWaitsForItsEnd)
{
    // -1 can't be a count, so a hook that never ran isn't mistaken for 0 terminations.
    int seenDuringLaunch = -1;
    delegate.duringLaunch = [&] {
        application.terminate(0);
        application.terminate(0);
        seenDuringLaunch = delegate.terminations;
    };
    application.finishLaunching();
    EXPECT_EQ(seenDuringLaunch, 0);
    EXPECT_TRUE(delegate.launched);
    EXPECT_EQ(delegate.terminations, 0); // not under whatever called finishLaunching either
    returnToMainLoop();
    EXPECT_EQ(delegate.terminations, 1);
    // A second turn of the loop shows that the two requests were merged into one and nothing is
    // left in the queue.
    returnToMainLoop();
    EXPECT_EQ(delegate.terminations, 1);
}

TEST_F(VLTerminateDeferral, AnOpenPanelIsCancelledAndNoFurtherPanelShows)
{
    // Two answers are queued so that an empty result can only come from the cancelling, not from a
    // lack of answers.
    services.alerts.answerNextPanel(QStringLiteral("/music/library.xml"));
    services.alerts.answerNextPanel(QStringLiteral("/music/other.xml"));
    int seenWhileUp = -1;
    // Runs while the first panel is up. The request closes that panel, but the termination itself
    // still waits for the launch to end.
    services.alerts.setWhileShown([&] {
        application.terminate(0);
        seenWhileUp = delegate.terminations;
    });
    std::optional<QString> first, second;
    delegate.duringLaunch = [&] {
        first = services.alerts.runOpenPanel({});
        second = services.alerts.runOpenPanel({}); // what a caller asks next while quitting
    };
    application.finishLaunching();
    EXPECT_EQ(seenWhileUp, 0);
    EXPECT_FALSE(first); // cancelled, although an answer was ready
    EXPECT_FALSE(second);
    // The second call returned empty without a panel being shown, otherwise this would be 2.
    EXPECT_EQ(services.alerts.panelsShown().size(), 1u);
    EXPECT_EQ(delegate.terminations, 0);
    returnToMainLoop();
    EXPECT_EQ(delegate.terminations, 1);
    // The ending state is over once the waiting termination has run; if it stayed on, later panels
    // would be refused too.
    EXPECT_FALSE(VLModalSession::isEnding());
}

TEST_F(VLTerminateDeferral, AnAlertOutsideTheLaunchDefersTooAndLaterSessionsShowAgain)
{
    // The launch is finished first, so the alert's own session is the outermost one here.
    application.finishLaunching();
    services.alerts.setWhileShown([&] { application.terminate(0); });
    services.alerts.runAlert({});
    EXPECT_EQ(delegate.terminations, 0);
    returnToMainLoop();
    EXPECT_EQ(delegate.terminations, 1);

    services.alerts.setWhileShown({});
    // The delegate only counts, so the test goes on after the termination and can check that a
    // panel gives its queued answer again.
    services.alerts.answerNextPanel(QStringLiteral("/music/library.xml"));
    EXPECT_EQ(services.alerts.runOpenPanel({}), QStringLiteral("/music/library.xml"));
}

TEST_F(VLTerminateDeferral, ABlockingFadeRunsToItsEndFirst)
{
    application.finishLaunching();
    int marks = 0;
    VLFade::run(services.clock, [&](double) {
        // The request comes at the third mark. The check below then runs at that mark and the
        // later ones, and the final count shows that the fade wasn't cut short.
        if (++marks == 3)
            application.terminate(0);
        EXPECT_EQ(delegate.terminations, 0);
    });
    EXPECT_EQ(marks, VLFade::kMarks);
    returnToMainLoop();
    EXPECT_EQ(delegate.terminations, 1);
}

TEST(VLModalSession, NestedSessionsReleaseWaitingWorkWhenTheOutermostEnds)
{
    int ran = 0;
    int cancelled = 0;
    {
        VLModalSession outer;
        {
            VLModalSession inner([&] { ++cancelled; });
            // Two sessions are open, so the work is queued. cancelAll then calls the inner
            // session's callback, once, but closes neither session: they end with their scopes.
            VLModalSession::whenNoneOpen([&] { ++ran; });
            VLModalSession::cancelAll();
            EXPECT_TRUE(VLModalSession::isEnding());
        }
        // The inner session has closed, but the outer one still holds the work back.
        EXPECT_EQ(ran, 0);
    }
    // The work ran as the outer session ended, with no event loop turning in this test.
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(VLModalSession::isOpen());
    // With no session open the work runs at once, inside the call.
    VLModalSession::whenNoneOpen([&] { ++ran; });
    EXPECT_EQ(ran, 2);
}

} // namespace
