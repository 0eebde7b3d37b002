/*
 * Drives the floater through showing, hiding, unlocking, dragging and locking, and moves a manual
 * clock forward instead of waiting. The fixture builds the window on fresh settings and then
 * points the recording clock at it, so a fade leaves its alphas in the clock for comparison with
 * marks(). That list keeps growing, so a test that looks at a later fade clears it first.
 * Positions pass through the shared defaults: a dragged frame is stored there, and a second
 * floater built on them shows what the next launch would do.
 */
#include "VLFadeRecorder.h"
#include "VLTestHome.h"
#include "controls/VLLevelIndicatorGray.h"
#include "defaults/VLUserDefaults.h"
#include "displays/VLFloaterDelegate.h"
#include "displays/VLFloaterWindow.h"
#include "time/VLTimer.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// Counts the requests for the track, so a test can tell one call from none or from several.
struct RecordingController : VLFloaterDelegate {
    int updates = 0;
    void updateTrackInfo() override { ++updates; }
};

// The floater with the contents the main interface gives it, on settings in a fresh home.
class FloaterTest : public ::testing::Test
{
protected:
    FloaterTest()
    {
        floater = makeFloater();
        clock.window = floater.get();
    }

    // Runs in the order a loaded window needs: the child widgets and the controller are set before
    // awakeFromNib(). The children have the floater as parent, so Qt deletes them with it. Tests
    // call this again for a second window on the same clock and defaults.
    std::unique_ptr<VLFloaterWindow> makeFloater()
    {
        auto window = std::make_unique<VLFloaterWindow>(QRect(0, 0, 330, 96), clock, defaults);
        VLFloaterWindow& f = *window;
        f.shadowView = new QWidget(&f);
        f.cover = new QLabel(&f);
        f.tf1 = new QLabel(QStringLiteral("Lanterns"), &f);
        f.tf2 = new QLabel(QStringLiteral("The Paper Kites"), &f);
        f.tf3 = new QLabel(QStringLiteral("Harbour Lights"), &f);
        f.ratingIndicator = new VLLevelIndicatorGray(&f);
        f.button = new QPushButton(QStringLiteral("Lock Position"), &f);
        f.button->setCheckable(true);
        f.button->hide();
        f.mainController = &controller;
        f.awakeFromNib();
        return window;
    }

    // Sends a left-button event straight to the floater at a screen point. The local point is
    // worked out from the window's position at the time of the call, so it stays right after a
    // drag has moved the window. By Qt's convention a release no longer lists its own button among
    // those held.
    void sendMouse(QEvent::Type type, QPoint global)
    {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, QPointF(floater->mapFromGlobal(global)), QPointF(global),
                          Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(floater.get(), &event);
    }

    // The order matters: the home comes before the defaults that are opened at its path, and the
    // clock, defaults and controller outlive the floater that uses them.
    VLTestHome home;
    VLFadeRecorder clock;
    VLUserDefaults defaults{VLUserDefaults::standardPath()};
    RecordingController controller;
    std::unique_ptr<VLFloaterWindow> floater;
    const QObject sender;
};

TEST_F(FloaterTest, IsCreatedHiddenTransparentLockedInTheTopRightCorner)
{
    EXPECT_FALSE(floater->isVisible());
    EXPECT_DOUBLE_EQ(floater->alphaValue(), 0.0);
    EXPECT_TRUE(floater->isLocked());
    EXPECT_FALSE(floater->canBecomeKeyWindow());
    const Qt::WindowFlags flags = floater->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTransparentForInput);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(floater->button->focusPolicy(), Qt::NoFocus);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // QRect::right() is the last column inside the screen, hence the + 1. On a screen 1280 wide
    // starting at 0 this gives 1279 + 1 - 330 - 10 = 940, a margin of 10 on the right, with 30
    // above.
    EXPECT_EQ(floater->pos(), QPoint(screen.right() + 1 - 330 - 10, screen.top() + 30));
}

TEST_F(FloaterTest, FadesInToTheLastMarkAndOutSixSecondsLater)
{
    floater->orderBack(&sender);
    EXPECT_TRUE(floater->isVisible());
    EXPECT_EQ(floater->fadeDirection(), 0);
    ASSERT_EQ(clock.alphas.size(), 20u);
    const std::vector<double> in = VLFadeRecorder::marks(false);
    for (std::size_t i = 0; i < in.size(); ++i)
        EXPECT_NEAR(clock.alphas[i], in[i], 1e-9) << "mark " << i;
    // The marks run from 0/20 to 19/20, so the fade ends at 0.95 and not at full opacity.
    EXPECT_NEAR(floater->alphaValue(), 0.95, 1e-9);
    EXPECT_NEAR(clock.blockedTime(), 0.25, 1e-9);

    // Drops the fade-in's marks so that the 20 counted below belong to the fade-out. The six
    // seconds count from the return of orderBack(): still up at 5.99, gone at 6.00.
    clock.alphas.clear();
    clock.advance(5.99);
    EXPECT_TRUE(floater->isVisible());
    clock.advance(0.01);
    EXPECT_FALSE(floater->isVisible());
    EXPECT_EQ(floater->fadeDirection(), 1);
    ASSERT_EQ(clock.alphas.size(), 20u);
    const std::vector<double> out = VLFadeRecorder::marks(true);
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_NEAR(clock.alphas[i], out[i], 1e-9) << "mark " << i;
    // The last mark is 1 - 19/20 = 0.05, so the window goes by being hidden, not by its alpha
    // reaching zero.
    EXPECT_NEAR(floater->alphaValue(), 0.05, 1e-9);
    EXPECT_EQ(floater->hideTimer(), nullptr);
}

TEST_F(FloaterTest, ASecondShowKeepsItUpWithoutANewFadeAndRestartsTheCountdown)
{
    floater->orderBack(&sender);
    clock.advance(3.0);
    clock.alphas.clear();
    floater->orderBack(&sender);
    EXPECT_TRUE(clock.alphas.empty()) << "no fade while visible";
    EXPECT_EQ(clock.pendingTimers(), 1u);
    // This is 8.9 seconds after the first show, whose own countdown would have ended at 6. The
    // window is still up because the second show replaced that timer, as the single pending one
    // confirms.
    clock.advance(5.9);
    EXPECT_TRUE(floater->isVisible());
    clock.advance(0.1);
    EXPECT_FALSE(floater->isVisible());
}

TEST_F(FloaterTest, ShowingWithoutASenderStaysAndCancelsAPendingHide)
{
    floater->orderBack(&sender);
    // The sender decides whether the floater hides by itself: with one a countdown starts, with
    // null there is none and a running one is dropped.
    floater->orderBack(nullptr);
    EXPECT_EQ(floater->hideTimer(), nullptr);
    EXPECT_EQ(clock.pendingTimers(), 0u);
    clock.advance(60.0);
    EXPECT_TRUE(floater->isVisible());
}

TEST_F(FloaterTest, OrderOutFadesOutAndHidesAtOnce)
{
    floater->orderBack(nullptr);
    // The show above has faded in and left its own marks.
    clock.alphas.clear();
    floater->orderOut();
    EXPECT_FALSE(floater->isVisible());
    // The doubles are compared exactly, so the fade has to compute its alphas with the same
    // arithmetic as marks(), without a growing sum of steps.
    EXPECT_EQ(clock.alphas, VLFadeRecorder::marks(true));
}

TEST_F(FloaterTest, UnlockingShowsTheDragHintAcceptsTheMouseAndStaysUp)
{
    // Shown with a sender, so a hide is pending when the floater is unlocked. The 60 seconds at
    // the end would bring it out if unlocking left it running.
    floater->orderBack(&sender);
    floater->makeMovable();
    EXPECT_FALSE(floater->isLocked());
    EXPECT_FALSE(floater->windowFlags() & Qt::WindowTransparentForInput);
    // Qt hides a window when its flags are changed, so it has to be shown again after the switch.
    EXPECT_TRUE(floater->isVisible()) << "not hidden by the change of click-through";
    EXPECT_TRUE(floater->shadowView->isHidden());
    EXPECT_TRUE(floater->ratingIndicator->isHidden());
    EXPECT_FALSE(floater->button->isHidden());
    EXPECT_EQ(floater->tf1->text(), QStringLiteral("Vellicor"));
    EXPECT_EQ(floater->tf2->text(), QStringLiteral("Drag window to new position"));
    EXPECT_EQ(floater->tf3->text(), QString());
    EXPECT_FALSE(floater->cover->pixmap().isNull());
    clock.advance(60.0);
    EXPECT_TRUE(floater->isVisible()) << "an unlocked floater does not hide by itself";
}

TEST_F(FloaterTest, LockingFadesOutRestoresTheContentsAndAsksForTheTrack)
{
    floater->makeMovable();
    // Puts the button in the state a user's click leaves it in, so the unchecked state below must
    // come from lockPosition().
    floater->button->setChecked(true);
    clock.alphas.clear();
    floater->lockPosition();
    EXPECT_TRUE(floater->isLocked());
    EXPECT_TRUE(floater->windowFlags() & Qt::WindowTransparentForInput);
    EXPECT_FALSE(floater->isVisible());
    EXPECT_EQ(clock.alphas, VLFadeRecorder::marks(true));
    // The window is hidden by now, so isVisible() would be false for its children too. isHidden()
    // still tells which of them was hidden itself.
    EXPECT_FALSE(floater->shadowView->isHidden());
    EXPECT_TRUE(floater->button->isHidden());
    EXPECT_FALSE(floater->button->isChecked());
    EXPECT_EQ(controller.updates, 1);
}

TEST_F(FloaterTest, ALockedFloaterIgnoresDrags)
{
    floater->orderBack(nullptr);
    const QPoint start = floater->pos();
    // Events sent directly to the widget are not held back by the click-through flag, so the
    // floater's own handlers have to ignore them while it is locked.
    sendMouse(QEvent::MouseButtonPress, start + QPoint(20, 20));
    sendMouse(QEvent::MouseMove, start + QPoint(-80, 60));
    sendMouse(QEvent::MouseButtonRelease, start + QPoint(-80, 60));
    EXPECT_EQ(floater->pos(), start);
    EXPECT_FALSE(defaults.frameForName(QStringLiteral("Floater")));
}

TEST_F(FloaterTest, ADraggedPositionIsKeptForTheNextLaunch)
{
    floater->makeMovable();
    const QPoint start = floater->pos();
    sendMouse(QEvent::MouseButtonPress, start + QPoint(20, 20));
    sendMouse(QEvent::MouseMove, start + QPoint(-80, 60));
    sendMouse(QEvent::MouseButtonRelease, start + QPoint(-80, 60));
    // The pointer goes from (20, 20) to (-80, 60) relative to the start, a shift of (-100, 40),
    // and the window must move by the same amount.
    const QPoint moved = start + QPoint(-100, 40);
    EXPECT_EQ(floater->pos(), moved);
    floater->lockPosition();

    // A second defaults object on the same path sees what has been written out, not what the first
    // one merely holds in memory.
    VLUserDefaults reread(VLUserDefaults::standardPath());
    const std::optional<QRect> saved = reread.frameForName(QStringLiteral("Floater"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->topLeft(), moved);
    EXPECT_EQ(makeFloater()->pos(), moved);
}

TEST_F(FloaterTest, AKeptPositionOffEveryScreenFallsBackToTheCorner)
{
    // The fixture's floater was built before any frame was saved, so its position is the default
    // corner.
    const QPoint corner = floater->pos();
    defaults.saveFrame(QStringLiteral("Floater"), QRect(-5000, -5000, 330, 96));
    EXPECT_EQ(makeFloater()->pos(), corner);
}

TEST(FloaterLifetime, APendingHideTimerDoesNothingAfterTheWindowIsGone)
{
    VLTestHome home;
    VLManualClock clock;
    VLUserDefaults defaults(VLUserDefaults::standardPath());
    {
        // Neither contents nor awakeFromNib() here: showing has to work on the bare window. The
        // clock is declared outside the block and outlives it.
        VLFloaterWindow floater(QRect(0, 0, 330, 96), clock, defaults);
        QObject sender;
        floater.orderBack(&sender);
    }
    EXPECT_EQ(clock.pendingTimers(), 0u);
    // Runs past the six seconds at which the hide was due; a timer left behind would call into the
    // destroyed window.
    clock.advance(7.0);
}

} // namespace
