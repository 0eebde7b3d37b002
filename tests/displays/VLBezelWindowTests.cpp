/*
 * Follows the bezel window through its life on a manual clock: hidden and closed to input when
 * created, opaque as soon as orderBack() is called, and faded out two seconds later.
 * VLFadeRecorder serves both as the window's clock and as the record of its opacity, so a fade can
 * be checked mark by mark. The fade runs to its end inside the advance() call that reaches the
 * deadline.
 */
#include "VLFadeRecorder.h"
#include "displays/VLBezelWindow.h"
#include "time/VLTimer.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <gtest/gtest.h>

namespace
{

class BezelTest : public ::testing::Test
{
protected:
    // The recorder needs to know whose opacity to note; without this link the fade tests would
    // have no marks to compare.
    BezelTest() { clock.window = &bezel; }

    // Declared before the bezel, which receives it in its initializer and is destroyed first.
    VLFadeRecorder clock;
    VLBezelWindow bezel{QRect(0, 0, 200, 200), clock};
};

TEST_F(BezelTest, IsCreatedHiddenClickThroughAboveOtherWindowsAndNeverKey)
{
    EXPECT_FALSE(bezel.isVisible());
    EXPECT_TRUE(bezel.ignoresMouseEvents());
    EXPECT_FALSE(bezel.canBecomeKeyWindow());
    const Qt::WindowFlags flags = bezel.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTransparentForInput);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(bezel.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(bezel.focusPolicy(), Qt::NoFocus);
}

TEST_F(BezelTest, SitsCentredInTheLowerPartOfTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // 100 is half the bezel's width of 200.
    EXPECT_EQ(bezel.x(), screen.x() + screen.width() / 2 - 100);
    // For a screen 1080 high this is 187.8, rounded to 188.
    const int bottomGap = int(std::lround(screen.height() / 5.75));
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge.
    EXPECT_EQ(bezel.geometry().bottom() + 1, screen.y() + screen.height() - bottomGap);
    EXPECT_EQ(bezel.size(), QSize(200, 200));
}

TEST_F(BezelTest, ShowsAtFullOpacityAtOnceWithoutAFade)
{
    bezel.orderBack();
    EXPECT_TRUE(bezel.isVisible());
    EXPECT_DOUBLE_EQ(bezel.alphaValue(), 1.0);
    EXPECT_DOUBLE_EQ(clock.blockedTime(), 0.0);
    EXPECT_TRUE(clock.alphas.empty());
}

TEST_F(BezelTest, FadesOutInTwentyMarksTwoSecondsAfterShowing)
{
    bezel.orderBack();
    clock.advance(1.99);
    EXPECT_TRUE(bezel.isVisible());
    EXPECT_TRUE(clock.alphas.empty());

    // Completes the two seconds exactly; the previous step stopped just short of them.
    clock.advance(0.01);
    EXPECT_FALSE(bezel.isVisible());
    EXPECT_EQ(bezel.fadeDirection(), 1);
    ASSERT_EQ(clock.alphas.size(), 20u);
    const std::vector<double> expected = VLFadeRecorder::marks(true);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(clock.alphas[i], expected[i], 1e-9) << "mark " << i;
    // The last mark is not zero: hiding the window completes the fade.
    EXPECT_NEAR(bezel.alphaValue(), 0.05, 1e-9);
    EXPECT_NEAR(clock.blockedTime(), 0.25, 1e-9);
    EXPECT_EQ(bezel.hideTimer(), nullptr);
    EXPECT_EQ(clock.pendingTimers(), 0u);
}

TEST_F(BezelTest, EachShowRestartsTheCountdown)
{
    bezel.orderBack();
    clock.advance(1.0);
    bezel.orderBack();
    // A second show must replace the waiting timer; a leftover one would hide the bezel one second
    // too early.
    EXPECT_EQ(clock.pendingTimers(), 1u);
    clock.advance(1.5);
    EXPECT_TRUE(bezel.isVisible()) << "2.5 s after the first show, 1.5 s after the second";
    EXPECT_TRUE(clock.alphas.empty());
    clock.advance(0.5);
    EXPECT_FALSE(bezel.isVisible());
    EXPECT_EQ(clock.alphas.size(), 20u) << "one fade only";
}

TEST_F(BezelTest, ShowsAgainAtFullOpacityAfterHiding)
{
    bezel.orderBack();
    clock.advance(2.0);
    ASSERT_FALSE(bezel.isVisible());
    bezel.orderBack();
    EXPECT_TRUE(bezel.isVisible());
    // The fade left the opacity at 0.05, so showing has to set it back.
    EXPECT_DOUBLE_EQ(bezel.alphaValue(), 1.0);
    clock.advance(2.0);
    EXPECT_FALSE(bezel.isVisible());
}

TEST(BezelLifetime, APendingHideTimerDoesNothingAfterTheWindowIsGone)
{
    // Outlives the window on purpose: a timer left behind would fire during advance(3.0), past the
    // two-second deadline, and reach a destroyed object.
    VLManualClock clock;
    {
        VLBezelWindow bezel(QRect(0, 0, 200, 200), clock);
        bezel.orderBack();
    }
    EXPECT_EQ(clock.pendingTimers(), 0u);
    clock.advance(3.0);
}

} // namespace
