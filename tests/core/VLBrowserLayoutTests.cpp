// The browser window's layout: fades, snapping to the compact form, the search title and the
// split view's divider.
#include "VLBrowserFixture.h"
#include "VLMainInterface.h"
#include "browser/VLBrowserWindow.h"
#include "browser/VLImageFlowView.h"
#include "browser/VLSplitView.h"
#include "controls/VLWindowButton.h"
#include "core/VLMainController.h"

#include <QLabel>

namespace
{

using VLBrowserLayoutTest = VLBrowserFixture;

TEST_F(VLBrowserLayoutTest, TheWindowFadesInAndOutAndAShowTakesBackAFadeOut)
{
    // Set before launch() so that the test's own orderBack() is what shows the window and starts
    // the fade from a low opacity.
    services.defaults.setBool(QStringLiteral("ShowMainWindowOnLaunch"), false);
    launch();
    VLBrowserWindow& window = *controller().mainWin;
    window.orderBack();
    EXPECT_TRUE(window.isVisible());
    EXPECT_LT(window.windowOpacity(), 0.5);
    services.clock.advance(VLBrowserWindow::kFadeDuration + 0.01);
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);
    window.fadeOut();
    // Stops partway through the fade-out, while the window is still on screen, so that the next
    // orderBack() meets a removal that is still pending.
    services.clock.advance(0.2);
    EXPECT_TRUE(window.isVisible());
    window.orderBack();
    services.clock.advance(1.0);
    EXPECT_TRUE(window.isVisible()) << "the show took back the pending removal";
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);
    window.close();
    services.clock.advance(VLBrowserWindow::kOrderOutDelay + 0.01);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(VLBrowserLayoutTest, ResizingSnapsToTheCompactFormAndBack)
{
    launch();
    VLMainController& c = controller();
    // The rows form a chain: each starts in the form the row before left, so their order matters.
    // Heights up to 150 snap to 81 and 151 to 250 snap to 250, in either form; from the full form,
    // larger heights pass unchanged. The last row jumps from compact straight to 600, which is let
    // through with the cover view still hidden.
    const struct {
        int proposed;
        bool compactBefore;
        int height;
        bool compactAfter;
    } cases[] = {
        {400, false, 400, false}, {251, false, 251, false}, {250, false, 250, false},
        {151, false, 250, false}, {150, false, 81, true},   {100, true, 81, true},
        {150, true, 81, true},    {151, true, 250, false},  {90, false, 81, true},
        {600, true, 600, true},
    };
    for (const auto& step : cases) {
        SCOPED_TRACE(step.proposed);
        // Stops the test if the chain is broken, since the later rows would then start from the
        // wrong form.
        ASSERT_EQ(c.imageFlowView->isHidden(), step.compactBefore);
        EXPECT_EQ(c.windowWillResize(QSize(700, step.proposed)), QSize(700, step.height));
        EXPECT_EQ(c.imageFlowView->isHidden(), step.compactAfter);
    }
    // The width has a lower limit of its own: 300 is raised to 400.
    EXPECT_EQ(c.windowWillResize(QSize(300, 600)).width(), 400);
}

TEST_F(VLBrowserLayoutTest, DraggingTheWindowsEdgeSnapsAndKeepsTheTopEdge)
{
    launch();
    VLMainController& c = controller();
    const QRect start = c.mainWin->frame();
    // Resizes the window itself instead of asking windowWillResize(), so the snapped height and
    // the unmoved top edge are read from the real frame. Here 140 falls to 81, and below 200 opens
    // to 250.
    c.mainWin->resize(start.width(), 140);
    EXPECT_EQ(c.mainWin->frame(), QRect(start.x(), start.y(), start.width(), 81));
    EXPECT_TRUE(c.imageFlowView->isHidden());
    EXPECT_TRUE(c.isInputBlocked());
    c.mainWin->resize(start.width(), 200);
    EXPECT_EQ(c.mainWin->frame(), QRect(start.x(), start.y(), start.width(), 250));
    EXPECT_FALSE(c.imageFlowView->isHidden());
    EXPECT_FALSE(c.isInputBlocked());
}

TEST_F(VLBrowserLayoutTest, TheSearchTitleIsCentredAndNeverWiderThanFourFifthsOfTheWindow)
{
    launch();
    VLMainController& c = controller();
    for (const QString& search : {QStringLiteral("neon"), QStringLiteral("a").repeated(300)}) {
        SCOPED_TRACE(search.left(10).toStdString());
        // type() adds to the search already there, so each round has to start from an empty one.
        c.clearSearchString();
        type(search);
        const int width = c.mainWin->width();
        const QRect title = c.windowTitleField->geometry();
        // The field is 10 wider than t and its centre lies 5 left of the window's middle, so its
        // right edge falls at width / 2 + t / 2, where snapback begins. With t = 200 in a window
        // 800 wide, the field runs from 290 to 500. The tolerances below take up integer rounding.
        const int t = title.width() - 10;
        EXPECT_LE(t, int(0.8 * width));
        EXPECT_NEAR(title.center().x() + 5, width / 2, 2);
        EXPECT_NEAR(c.snapback->x(), width / 2 + t / 2, 1);
        EXPECT_FALSE(c.snapback->isHidden());
    }
    c.clearSearchString();
    type(QStringLiteral("neon"));
    // The search text stands out in white.
    EXPECT_TRUE(c.windowTitleField->text().contains(
        QStringLiteral("<span style=\"color:white\">&nbsp;neon&nbsp;</span>")));
    c.clearSearchString();
    EXPECT_TRUE(c.windowTitleField->isHidden());
    EXPECT_TRUE(c.snapback->isHidden());
}

TEST_F(VLBrowserLayoutTest, TheListOpensAtTheNarrowestCoverPaneAndComesBackAtItsLastWidth)
{
    launch();
    VLMainController& c = controller();
    VLSplitView& split = *c.splitView;
    const int narrowest = split.minimumLeftWidth();
    c.showHideSplitView();
    EXPECT_TRUE(split.isAnimating());
    services.clock.advance(VLSplitView::kSlideDuration + 0.05);
    EXPECT_FALSE(split.isAnimating());
    EXPECT_EQ(split.sizes().value(0), narrowest);
    // The divider stops where the cover still fits 1.25 times, and 200 points from the right.
    split.setSizes({10, split.width()});
    EXPECT_EQ(split.sizes().value(0), narrowest);
    split.setSizes({split.width(), 10});
    EXPECT_EQ(split.sizes().value(1), VLSplitView::kMinimumListWidth);
    // Differs from the narrowest width, so that the last check can tell a remembered width from
    // the one used at the first opening.
    const int chosen = narrowest + 40;
    // The two panes and the divider between them have to add up to the full width, hence the
    // thickness taken off the list's share.
    split.setSizes({chosen, split.width() - chosen - split.dividerThickness()});
    c.showHideSplitView();
    services.clock.advance(1.0);
    EXPECT_TRUE(split.isListViewHidden());
    // With the list hidden the cover pane takes the whole width, yet that must not replace the
    // remembered one.
    EXPECT_EQ(split.sizes().value(0), split.width());
    c.showHideSplitView();
    services.clock.advance(1.0);
    EXPECT_EQ(split.sizes().value(0), chosen);
}

TEST_F(VLBrowserLayoutTest, FullScreenTurnsTheCompactFormBackAndBlocksTypingForHalfASecond)
{
    launch();
    VLMainController& c = controller();
    // Brings the window into the compact form first, which the assertion confirms; otherwise the
    // cover view showing again would prove nothing.
    c.toggleZoom(false);
    ASSERT_TRUE(c.imageFlowView->isHidden());
    c.willEnterFullscreen(true);
    EXPECT_FALSE(c.imageFlowView->isHidden());
    EXPECT_TRUE(c.isInputBlocked());
    // type() runs what is due without moving the clock on, so the block is still in force and the
    // letter is dropped.
    type(QStringLiteral("x"));
    EXPECT_EQ(c.searchString(), QString());
    services.clock.advance(0.5);
    EXPECT_FALSE(c.isInputBlocked());
}

} // namespace
