/*
 * Schedules timers, delayed calls and a fade on a clock that the tests move by hand, so each test
 * decides when time passes. Scheduled work runs when advance or runDue is called, or when a timer
 * is fired directly. The actions write to local variables captured by reference, which have to
 * stay alive as long as the clock may call them.
 */
#include "time/VLFade.h"
#include "time/VLManualClock.h"
#include "time/VLTimer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(VLManualClock, OneShotTimerFiresOnceAtItsDateAndBecomesInvalid)
{
    VLManualClock clock;
    int fired = 0;
    auto timer = clock.scheduledTimer(2.0, false, [&](VLTimer&) { ++fired; });
    // Stops one millisecond short of the date; the next step of 0.001 reaches 2.0 and the timer is
    // due then.
    clock.advance(1.999);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(timer->isValid());
    clock.advance(0.001);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer->isValid());
    clock.advance(10);
    EXPECT_EQ(fired, 1);
}

TEST(VLManualClock, RepeatingTimerFiresEveryIntervalUntilInvalidatedFromItsAction)
{
    VLManualClock clock;
    std::vector<double> at;
    const double start = clock.now();
    clock.scheduledTimer(1.0, true, [&](VLTimer& t) {
        at.push_back(clock.now() - start);
        // The advance of 10 has room for ten firings, so a list ending at 3.0 shows that
        // invalidating from inside the action drops the rest.
        if (at.size() == 3)
            t.invalidate();
    });
    clock.advance(10);
    EXPECT_EQ(at, (std::vector<double>{1.0, 2.0, 3.0}));
    EXPECT_EQ(clock.pendingTimers(), 0u);
}

TEST(VLManualClock, FireRunsNowInvalidatesOneShotButKeepsRepeatingSchedule)
{
    VLManualClock clock;
    int once = 0, repeating = 0;
    auto oneShot = clock.scheduledTimer(5, false, [&](VLTimer&) { ++once; });
    auto repeater = clock.scheduledTimer(1, true, [&](VLTimer&) { ++repeating; });
    oneShot->fire();
    repeater->fire();
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(oneShot->isValid());
    EXPECT_EQ(repeating, 1);
    clock.advance(1);
    EXPECT_EQ(repeating, 2);
    // Takes the clock to 6, past the one-shot's date of 5, which must not run it a second time.
    clock.advance(5);
    EXPECT_EQ(once, 1);
}

TEST(VLManualClock, TimersComeDueInDateOrderThenArmingOrderAndCarryUserInfo)
{
    VLManualClock clock;
    std::string order;
    clock.scheduledTimer(
        0.5, false, [&](VLTimer& t) { order += t.userInfo().toString().toStdString(); }, "b");
    // Armed after "b" but due earlier, so it comes first; "b" and "c" share the date 0.5 and keep
    // their arming order.
    clock.performAfterDelay(0.2, [&] { order += "a"; });
    clock.performAfterDelay(0.5, [&] { order += "c"; });
    auto cancelled = clock.performAfterDelay(0.3, [&] { order += "x"; });
    cancelled->invalidate();
    clock.advance(1);
    EXPECT_EQ(order, "abc");
}

TEST(VLManualClock, ZeroDelayPerformRunsOnlyWhenTheLoopTurns)
{
    VLManualClock clock;
    bool ran = false;
    clock.performAfterDelay(0, [&] { ran = true; });
    EXPECT_FALSE(ran);
    clock.runDue();
    EXPECT_TRUE(ran);
}

TEST(VLFade, RunsTwentyMarksOverAQuarterSecondWithoutFiringTimers)
{
    VLManualClock clock;
    bool timerFired = false;
    clock.scheduledTimer(0.1, false, [&](VLTimer&) { timerFired = true; });
    std::vector<double> marks;
    VLFade::run(clock, [&](double p) { marks.push_back(p); });
    // Twenty marks 0.05 apart start at 0, so the last is 19 * 0.05 = 0.95 and 1.0 is not among
    // them.
    ASSERT_EQ(marks.size(), 20u);
    EXPECT_DOUBLE_EQ(marks.front(), 0.0);
    EXPECT_DOUBLE_EQ(marks[1], 0.05);
    EXPECT_DOUBLE_EQ(marks.back(), 0.95);
    EXPECT_NEAR(clock.blockedTime(), 0.25, 1e-9);
    // The timer's date of 0.1 lies inside the 0.25 seconds the fade blocks; it stays pending until
    // runDue.
    EXPECT_FALSE(timerFired);
    clock.runDue();
    EXPECT_TRUE(timerFired);
}
