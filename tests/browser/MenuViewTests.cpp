/*
 * Drives the track menu shown over a cover with key and mouse events and checks its selection,
 * highlight, callbacks and column widths. The fixture's view runs on a manual clock, so glides,
 * glows, fades and queued calls progress only when a test advances the clock or runs what is due.
 * Songs chosen and requests to close are recorded through the view's two callbacks. Most checks
 * therefore follow one pattern: fill the rows, send input, move the clock, compare.
 */
#include "browser/menu/MenuPage.h"
#include "browser/menu/MenuSelection.h"
#include "browser/menu/MenuTableLayoutManager.h"
#include "browser/menu/MenuView.h"
#include "browser/menu/VLLayer.h"
#include "keys/VLKeyCodes.h"
#include "time/VLManualClock.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <algorithm>
#include <gtest/gtest.h>

namespace
{

VLKeyEvent key(int code)
{
    VLKeyEvent event;
    event.keyCode = code;
    return event;
}

// The view holds on to the clock given at construction, so the clock is declared first and
// destroyed last.
class Overlay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.resize(400, 400);
        view.songSelected = [this](int row) { chosen.push_back(row); };
        view.orderOut = [this] { ++closed; };
    }

    // Rows count from 0 while the track names count from 1. The duration pattern has room for one
    // digit, so it reads as a time for up to 10 tracks.
    void fill(int tracks)
    {
        QList<QStringList> rows;
        for (int i = 0; i < tracks; ++i)
            rows.push_back(
                {QStringLiteral("Track %1").arg(i + 1), QStringLiteral("03:0%1").arg(i)});
        view.setMenuItems(rows);
    }

    VLManualClock clock;
    MenuView view{clock};
    std::vector<int> chosen;
    int closed = 0;
};

TEST_F(Overlay, KeysMoveTheHighlightWithinTheRows)
{
    fill(5);
    EXPECT_EQ(view.selectedRow(), 0);
    // The selection is a single cell, the one in column 1, which holds the duration; the highlight
    // is measured from that cell.
    EXPECT_EQ(view.selection()->value(QStringLiteral("myTableColumn")).toInt(), 1);
    // Each step starts from the row the one before it reached. With five rows, PageDown goes from
    // 1 to the last row, 4, and a further DownArrow stays there.
    const struct Step {
        int key;
        int row;
    } steps[] = {
        {VLKey::UpArrow, 0}, // no wrap at the top
        {VLKey::DownArrow, 1}, {VLKey::PageDown, 4},  {VLKey::DownArrow, 4},
        {VLKey::PageUp, 0},    {VLKey::DownArrow, 1},
    };
    for (const Step& step : steps) {
        view.keyDown(key(step.key));
        EXPECT_EQ(view.selectedRow(), step.row) << step.key;
    }
    // With no selection, Down selects the first row and Up the last.
    view.setSelection(nullptr);
    view.moveSelection(1);
    EXPECT_EQ(view.selectedRow(), 0);
    view.setSelection(nullptr);
    view.moveSelection(-1);
    EXPECT_EQ(view.selectedRow(), 4);
    // The arrow and page keys must not count as the other keys that close the overlay.
    EXPECT_EQ(closed, 0);
}

TEST_F(Overlay, TheHighlightRunsFromThePanelsLeftEdgeTo60BeyondTheRowWithinThePanel)
{
    // A large cover, and a small one (full screen at 1280 x 800) whose durations stand closer
    // than 60 to its right edge.
    for (const int side : {400, 260}) {
        SCOPED_TRACE(side);
        view.resize(side, side);
        fill(3);
        view.keyDown(key(VLKey::DownArrow));
        clock.advance(1.0); // the glide to the new row ends
        MenuPage& page = view.page();
        ASSERT_TRUE(page.highlightShown());
        // Both rectangles are converted to the page's coordinates, as the highlight and the cell
        // have frames of their own.
        const QRectF highlight =
            page.highlight()->convertRectToLayer(page.highlight()->bounds(), &page);
        const QRectF cell = view.selection()->convertRectToLayer(view.selection()->bounds(), &page);
        EXPECT_DOUBLE_EQ(highlight.left(), 0);
        EXPECT_DOUBLE_EQ(highlight.right(), std::min(cell.right() + 60, double(side)));
        EXPECT_DOUBLE_EQ(highlight.top(), cell.top() - 15);
        EXPECT_DOUBLE_EQ(highlight.bottom(), cell.bottom() + 15);
        // Guards the test itself: if a layout change left 60 free beside the duration, the clipped
        // case would no longer be covered.
        if (side == 260)
            EXPECT_GT(cell.right() + 60, side) << "the small cover is the case that clips";
    }
}

TEST_F(Overlay, ReturnGlowsOnceAndPlaysTheRowOnTheNextTurn)
{
    fill(4);
    view.keyDown(key(VLKey::DownArrow));
    view.keyDown(key(VLKey::DownArrow));
    view.keyDown(key(VLKey::Return));
    // The choice is queued on the clock, not made inside keyDown, so nothing is recorded until
    // runDue.
    EXPECT_TRUE(chosen.empty());
    clock.runDue();
    EXPECT_EQ(chosen, std::vector<int>{2});
    // The glow fades over about a second: near 0.5 after 0.5, and exactly 0 at 1.05.
    clock.advance(0.5);
    EXPECT_NEAR(view.page().highlight()->bloom, 0.5, 0.05);
    clock.advance(0.55);
    EXPECT_EQ(view.page().highlight()->bloom, 0.0);

    view.keyDown(key(VLKey::Space)); // the same, without the glow
    clock.runDue();
    EXPECT_EQ(chosen, (std::vector<int>{2, 2}));
    EXPECT_EQ(view.page().highlight()->bloom, 0.0);
}

TEST_F(Overlay, AnyOtherKeyFadesTheOverlayOutThenClosesIt)
{
    fill(2);
    view.setWindowOpacity(1.0);
    view.keyDown(key(VLKey::Escape));
    // The two advances, 0.29 and then 0.31 in total, bracket a fade of 0.3: the close comes at its
    // end, not at the key press.
    clock.advance(0.29);
    EXPECT_EQ(closed, 0);
    clock.advance(0.02);
    EXPECT_EQ(closed, 1);
    EXPECT_LT(view.windowOpacity(), 0.05);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(Overlay, AnEmptyAlbumHasNoSelectionAndKeysMoveNothing)
{
    fill(0);
    EXPECT_EQ(view.selection(), nullptr);
    EXPECT_FALSE(view.page().highlightShown());
    view.keyDown(key(VLKey::DownArrow));
    view.keyDown(key(VLKey::Return));
    clock.runDue();
    EXPECT_EQ(view.selection(), nullptr);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(Overlay, AClickSelectsTheRowUnderItWithoutPlaying)
{
    fill(3);
    const VLLayer* row2 = nullptr;
    // Both cells of a row carry its number; either will do, since only the vertical centre is
    // used.
    for (const auto& cell : view.container()->sublayers())
        if (cell->value(QStringLiteral("myTableRow")).toInt() == 2)
            row2 = cell.get();
    ASSERT_TRUE(row2);
    // On the name, at the left of the row.
    const QRectF where = row2->convertRectToLayer(row2->bounds(), nullptr);
    const QPointF point(45, where.center().y());
    QMouseEvent up(QEvent::MouseButtonRelease, point, view.mapToGlobal(point), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers at once, and the release alone is enough to select, without a press
    // before it.
    QCoreApplication::sendEvent(&view, &up);
    EXPECT_EQ(view.selectedRow(), 2);
    // Return plays on a later turn, so the queue is run before concluding that the click played
    // nothing.
    clock.runDue();
    EXPECT_TRUE(chosen.empty());
}

TEST_F(Overlay, LongNamesTruncateAndTheWidestColumnShrinksByAtMostAThirdAStep)
{
    const struct Case {
        std::vector<double> sizes;
        double available;
        std::vector<double> fitted;
    } cases[] = {
        {{100, 50}, 200, {100, 50}},   // fits
        {{500, 100}, 400, {300, 100}}, // 500 -> 333.3 (a third at most) -> 300
        {{90, 120}, 150, {70, 80}},    // 120 -> 80 (a third), then 90 -> 70
        {{300, 300}, 400, {200, 200}}, // the first on a tie shrinks first
    };
    for (const Case& c : cases) {
        std::vector<double> sizes = c.sizes;
        // fit changes the sizes in place, hence the copy. In the tie case 200 is too much: the
        // first column gives up a third, 100, and the second, now the widest, gives the other 100.
        MenuTableLayoutManager::fit(sizes, c.available);
        ASSERT_EQ(sizes.size(), c.fitted.size());
        for (std::size_t i = 0; i < sizes.size(); ++i)
            EXPECT_NEAR(sizes[i], c.fitted[i], 0.01) << c.sizes[0] << " " << c.available;
    }

    // A name far wider than the panel: cut to its column, the duration right of 0.8 the width.
    view.setMenuItems({{QString(200, u'W'), QStringLiteral("12:34")}});
    // A row adds its name cell first and its duration second.
    const VLLayer* name = view.container()->sublayers()[0].get();
    const VLLayer* time = view.container()->sublayers()[1].get();
    EXPECT_LT(name->frame.right(), view.container()->frame.width());
    EXPECT_DOUBLE_EQ(time->frame.left(), 0.8 * view.container()->frame.width());
}

} // namespace
