/*
 * Takes the album view in and out of full screen on a manual clock and checks what keys, clicks,
 * track changes and idle time do there. The fixture launches the program for each test, and its
 * helpers send one event and then run what is due. Tests move the clock further wherever a glide
 * must end before the next step. Whether the track overlay is open matters throughout, because
 * Escape, Return, the arrows and clicks then act on it first or differently.
 */
#include "VLBrowserFixture.h"
#include "VLMainInterface.h"
#include "browser/VLBrowserWindow.h"
#include "browser/VLImageFlowView.h"
#include "browser/VLSplitView.h"
#include "controls/TransparentTableView.h"
#include "core/VLMainController.h"
#include "keys/VLKeyCodes.h"
#include "library/VLDataManager.h"
#include "notifications/VLNotification.h"
#include "notifications/VLNotificationCenter.h"
#include "player/embedded/VLEmbeddedPlayer.h"

#include <QApplication>
#include <QMouseEvent>

namespace
{

// The cover-flow view's full screen on the manual clock: its key and mouse routing, the info
// bar, the overlay, the cursor and what it tells the remote.
class FullScreen : public VLBrowserFixture
{
protected:
    // The view exists only after launch, so it is fetched afterwards. The observers are added
    // last, which keeps anything posted during the start out of the recorded list.
    void SetUp() override
    {
        VLBrowserFixture::SetUp();
        launch();
        view = controller().imageFlowView;
        for (const char* name : {"startListening", "stopListening"})
            services.center.addObserver(this, QLatin1String(name),
                                        [this](const VLNotification& n) { heard << n.name; });
    }
    void TearDown() override
    {
        // The observers capture this, so they are removed while the fixture is still whole and
        // before the base class takes its services down.
        services.center.removeObserver(this);
        VLBrowserFixture::TearDown();
    }

    void toggle()
    {
        view->toggleFullScreen();
        services.clock.advance(1.0);
    }
    // Calls keyDown directly, past focus and Qt's event delivery, so these tests reach the view's
    // own key routing. The windowed test below uses press() with Qt's key codes instead.
    void key(int code)
    {
        VLKeyEvent event;
        event.keyCode = code;
        view->keyDown(event);
        services.clock.runDue();
    }
    // Sends the press alone, at the middle of the selected cover. No release follows, so whatever
    // a test expects of a click has to happen on the press.
    void click(Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF at = view->selectedImageFrame().center();
        QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), button, button,
                          modifiers);
        QCoreApplication::sendEvent(view, &press);
        services.clock.runDue();
    }
    // Gives -1 when nothing is selected, which keeps that case apart from the first row, 0.
    int listRow()
    {
        const QModelIndexList rows = controller().tableView->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }

    VLImageFlowView* view = nullptr;
    QStringList heard;
};

TEST_F(FullScreen, EntersWithAFadeAnInfoBarAndTheRemoteListeningAndComesBackToTheLeftPane)
{
    // The blocked time is a running total and may not be zero after the launch, so only its growth
    // during the switch is compared.
    const double blocked = services.clock.blockedTime();
    toggle();
    ASSERT_TRUE(view->fullScreen());
    EXPECT_NEAR(services.clock.blockedTime() - blocked, 1.0, 1e-6); // 0.5 to black, 0.5 back
    EXPECT_TRUE(view->window()->isFullScreen());
    EXPECT_EQ(heard, QStringList{QStringLiteral("startListening")});
    EXPECT_EQ(view->heightOfInfoSpace(), 150);

    key(VLKey::Escape);
    ASSERT_FALSE(view->fullScreen());
    // "ListenToRemoteInFullscreenOnly" is on by default.
    EXPECT_EQ(heard,
              (QStringList{QStringLiteral("startListening"), QStringLiteral("stopListening")}));
    // Leaving must put the view back as the first pane of the split view, inside the main window
    // and with the track list still hidden, not merely clear the full-screen state.
    VLSplitView* split = controller().splitView;
    EXPECT_EQ(split->widget(0), view);
    EXPECT_TRUE(split->isListViewHidden());
    EXPECT_EQ(view->window(), controller().mainWin);
}

TEST_F(FullScreen, KeysFollowTheRoutingTableInFullScreen)
{
    toggle();
    const int row = listRow();
    key(VLKey::DownArrow); // full screen, no overlay: nothing
    key(VLKey::UpArrow);
    EXPECT_EQ(listRow(), row);
    EXPECT_FALSE(view->menuIsVisible());

    const int album = view->selectedIndex();
    key(VLKey::RightArrow); // the albums move in every mode
    EXPECT_EQ(view->selectedIndex(), album + 1);

    // Lets the glide started by the right arrow finish, since the overlay does not open while the
    // row is moving.
    services.clock.advance(2.0);
    key(VLKey::Return); // the overlay opens
    ASSERT_TRUE(view->menuIsVisible());
    key(VLKey::Escape); // closes the overlay only
    EXPECT_FALSE(view->menuIsVisible());
    EXPECT_TRUE(view->fullScreen());
    key(VLKey::Escape); // leaves full screen
    EXPECT_FALSE(view->fullScreen());
    // Qt reports a focus widget only while one of the program's windows is active, so having none
    // at all is accepted too.
    EXPECT_TRUE(view->hasFocus() || QApplication::focusWidget() == nullptr);
}

TEST_F(FullScreen, TheOverlayWaitsForTheGlideAndReturnPlaysItsHighlightedRow)
{
    toggle();
    const int album = shownAlbum(QStringLiteral("Harbour Lights"));
    ASSERT_GE(album, 0);
    view->setSelectedIndex(album);
    view->showMenu(); // still gliding: tried again every 0.1 s
    EXPECT_FALSE(view->menuIsVisible());
    services.clock.advance(2.0);
    ASSERT_TRUE(view->menuIsVisible());

    // The overlay opens with its first row highlighted. One step down makes it the second, which
    // is why tracks[1] is expected and more than one track is required.
    key(VLKey::DownArrow);
    key(VLKey::Return);
    services.clock.advance(0.5);
    const VLTrackList tracks = controller().dataManager()->tracksOfCurrentSelection().value();
    ASSERT_GT(tracks.size(), 1);
    EXPECT_EQ(playingID(), tracks[1]->persistentID());

    // A click anywhere in full screen first removes the overlay.
    click(Qt::LeftButton);
    EXPECT_FALSE(view->menuIsVisible());
}

TEST_F(FullScreen, ATrackChangeLeavesTheOpenTrackPanelOnItsAlbum)
{
    play();
    toggle();
    const int album = shownAlbum(QStringLiteral("Neon Alley"));
    ASSERT_GE(album, 0);
    // The album chosen here is not the playing one. Otherwise the row staying on it would prove
    // nothing.
    view->setSelectedIndex(album);
    services.clock.advance(2.0);
    view->showMenu();
    ASSERT_TRUE(view->menuIsVisible());
    // The playing album is revealed on a track change (by default) and when the user is idle.
    controller().nextTrack();
    services.clock.advance(1.0);
    controller().revealCurrentAlbum(true);
    services.clock.advance(1.0);
    EXPECT_TRUE(view->menuIsVisible());
    EXPECT_EQ(view->selectedIndex(), album) << "Return plays from the album the panel shows";

    // Without the panel the row goes to the playing album.
    view->hideMenu();
    controller().revealCurrentAlbum(true);
    services.clock.advance(1.0);
    // The same call now moves the row, so it was the open panel that held it in place above.
    EXPECT_NE(view->selectedIndex(), album);
}

TEST_F(FullScreen, UpAndDownInTheWindowMoveTheTrackListsRowAndLeaveTheAlbum)
{
    const int album = shownAlbum(QStringLiteral("Harbour Lights"));
    ASSERT_GE(album, 0);
    view->setSelectedIndex(album);
    services.clock.advance(2.0);
    showList();
    const int tracks = controller().tableView->model()->rowCount();
    ASSERT_GT(tracks, 2);
    struct Step {
        Qt::Key key;
        int row;
    };
    // The list opens on its first row; Up stops there, Down at the last row.
    ASSERT_EQ(listRow(), 0);
    // Each step builds on the row the last one left: 0 to 1, 2, 1, 0, and the final Up stays at 0
    // instead of wrapping round.
    const std::vector<Step> steps{
        {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}, {Qt::Key_Up, 0}, {Qt::Key_Up, 0}};
    for (const Step& step : steps) {
        press(step.key);
        EXPECT_EQ(listRow(), step.row);
    }
    // With no row selected, Down selects the first.
    controller().tableView->setCurrentIndex(QModelIndex());
    controller().tableView->clearSelection();
    press(Qt::Key_Down);
    EXPECT_EQ(listRow(), 0);
    // Two presses more than there are tracks, to run past the end. With 5 tracks, 4 presses reach
    // row 4 and the other 3 must leave it there.
    for (int i = 0; i < tracks + 2; ++i)
        press(Qt::Key_Down);
    EXPECT_EQ(listRow(), tracks - 1);
    EXPECT_EQ(view->selectedIndex(), album);
    EXPECT_FALSE(view->fullScreen());
}

TEST_F(FullScreen, TheMiddleClickRemovesTheOverlayAndPlaysTheSelectedAlbum)
{
    toggle();
    const int album = shownAlbum(QStringLiteral("Timberline"));
    ASSERT_GE(album, 0);
    view->setSelectedIndex(album);
    services.clock.advance(2.0);
    key(VLKey::Return);
    ASSERT_TRUE(view->menuIsVisible());

    // A single press has two effects here: the overlay goes, and the album plays from its first
    // track while full screen stays.
    click(Qt::MiddleButton);
    services.clock.advance(0.5);
    EXPECT_FALSE(view->menuIsVisible());
    EXPECT_TRUE(view->fullScreen());
    const VLTrackList tracks = controller().dataManager()->tracksOfCurrentSelection().value();
    ASSERT_FALSE(tracks.isEmpty());
    EXPECT_EQ(playingID(), tracks.front()->persistentID());
}

TEST_F(FullScreen, TheCursorHidesAfterTenIdleSecondsAndComesBackOnLeaving)
{
    toggle();
    // toggle() has already used one second, so this makes 9 idle seconds and the cursor still
    // shows. The next 2.5 bring it to 11.5, past the limit of ten.
    services.clock.advance(8.0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    services.clock.advance(2.5);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BlankCursor);
    // The override cursor holds for the whole program, so one left behind would keep the pointer
    // invisible over its other windows as well.
    key(VLKey::Escape);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
