// The browser as a user drives it: typing searches, the list keys, choosing and queueing tracks,
// the playing row, sorting and the idle return; on the manual clock over the demo library.
#include "VLBrowserFixture.h"
#include "VLMainInterface.h"
#include "browser/VLBrowserWindow.h"
#include "browser/VLImageFlowView.h"
#include "browser/VLTrackListModel.h"
#include "controls/TransparentTableView.h"
#include "controls/VLMenuItems.h"
#include "controls/VLPopUpButton.h"
#include "core/VLMainController.h"
#include "defaults/VLUserDefaults.h"
#include "images/VLImages.h"
#include "keys/VLKeyCodes.h"
#include "library/VLDataManager.h"
#include "library/VLFileURL.h"
#include "player/VLPlayerPlaylist.h"
#include "player/VLPlayerTrack.h"
#include "player/embedded/VLEmbeddedPlayer.h"
#include "thread/VLManualMainThread.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <atomic>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <thread>

namespace
{

using VLBrowserTest = VLBrowserFixture;

// The order of the list is kept, so comparing two results checks the sequence of the tracks as
// well as which ones are there.
QStringList names(const VLTrackList& tracks)
{
    QStringList result;
    for (const VLTrackRef& track : tracks)
        result.append(track->name());
    return result;
}

// The same for a playlist of the player. It takes a reference, so a caller that dereferences
// `queue()` must know that a queue exists.
QStringList trackNames(VLPlayerPlaylist& playlist)
{
    QStringList result;
    for (const auto& track : playlist.tracks())
        result.append(track->name());
    return result;
}

// The text must match exactly and submenus are not searched. Null means the item is absent, which
// some tests assert and others rule out before using the result.
QAction* itemTitled(const QMenu* menu, const QString& title)
{
    for (QAction* item : menu->actions())
        if (item->text() == title)
            return item;
    return nullptr;
}

TEST_F(VLBrowserTest, TypingSearchesTheAlbumsAndHidesThePlaylistMenuUntilTheTextIsEmpty)
{
    launch();
    VLMainController& c = controller();
    const int all = c.imageFlowView->numberOfItems();
    // Selecting another album first gives the check for index 0 below its meaning: the search has
    // to move the selection there.
    c.imageFlowView->setSelectedIndex(3);
    int shown = all;
    for (const QString& expected :
         {QStringLiteral("b"), QStringLiteral("be"), QStringLiteral("bea")}) {
        SCOPED_TRACE(expected.toStdString());
        // Only the last letter is typed, because the search builds up: "be" comes from typing "e"
        // after "b". For the same reason the number of albums may stay or fall but not grow.
        type(expected.right(1));
        EXPECT_EQ(c.searchString(), expected);
        EXPECT_LE(c.imageFlowView->numberOfItems(), shown);
        shown = c.imageFlowView->numberOfItems();
        EXPECT_EQ(c.imageFlowView->selectedIndex(), 0);
        EXPECT_TRUE(c.popup->isHidden());
        EXPECT_FALSE(c.windowTitleField->isHidden());
    }
    // Only the compilation has a track ("Beach Radio") with "bea" in it.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(shownAlbum(QStringLiteral("Summer Compilation")), 0);
    press(Qt::Key_Backspace);
    press(Qt::Key_Backspace);
    EXPECT_EQ(c.searchString(), QStringLiteral("b"));
    EXPECT_TRUE(c.popup->isHidden());
    press(Qt::Key_Backspace);
    EXPECT_EQ(c.searchString(), QString());
    EXPECT_FALSE(c.popup->isHidden());
    EXPECT_TRUE(c.windowTitleField->isHidden());
    EXPECT_EQ(c.imageFlowView->numberOfItems(), all);
    // A Backspace with nothing left to delete has to leave the search empty.
    press(Qt::Key_Backspace);
    EXPECT_EQ(c.searchString(), QString());
}

// The events go straight to `keyUp` with an unknown key code, so the decision rests on their text.
// The last two cases both have "a" as the unmodified letter and differ only in `characters`: the
// control character is refused, while "å" is taken and is what the search then holds.
TEST_F(VLBrowserTest, OnlyLettersMarksAndDigitsStartOrExtendASearch)
{
    launch();
    VLMainController& c = controller();
    const struct {
        QString characters;
        QString unmodified;
        bool searches;
    } cases[] = {
        {QStringLiteral("n"), QStringLiteral("n"), true},
        {QStringLiteral("3"), QStringLiteral("3"), true},
        {QStringLiteral("\u00e9"), QStringLiteral("\u00e9"), true}, // é
        {QStringLiteral("\u0301"), QStringLiteral("\u0301"), true}, // a combining mark
        {QStringLiteral("-"), QStringLiteral("-"), false},
        {QStringLiteral("&"), QStringLiteral("&"), false},
        {QStringLiteral("\x01"), QStringLiteral("a"), false},  // Ctrl+A
        {QStringLiteral("\u00e5"), QStringLiteral("a"), true}, // Alt+A on a Mac layout
    };
    for (const auto& key : cases) {
        SCOPED_TRACE(key.characters.toStdString());
        // Without this each accepted character would be added to the one before, and the expected
        // value is a single character.
        c.clearSearchString();
        VLKeyEvent event;
        event.keyCode = VLKey::Unknown;
        event.characters = key.characters;
        event.charactersIgnoringModifiers = key.unmodified;
        c.keyUp(event);
        EXPECT_EQ(c.searchString(), key.searches ? key.characters : QString());
    }
}

// The same key has two meanings, chosen by whether a search is under way.
TEST_F(VLBrowserTest, SpacePlaysAndPausesWithoutASearchAndTypesASpaceWithOne)
{
    launch();
    VLMainController& c = controller();
    ASSERT_EQ(iTunes->playerState(), VLPlayerState::Stopped);
    type(QStringLiteral(" "));
    EXPECT_EQ(iTunes->playerState(), VLPlayerState::Playing);
    type(QStringLiteral(" "));
    EXPECT_EQ(iTunes->playerState(), VLPlayerState::Paused);
    type(QStringLiteral("neon"));
    type(QStringLiteral(" "));
    // The trailing space is kept in the search, and the player still being paused shows that the
    // key did not also reach playback.
    EXPECT_EQ(c.searchString(), QStringLiteral("neon "));
    EXPECT_EQ(iTunes->playerState(), VLPlayerState::Paused);
}

// Each Escape undoes one layer, so both a search and a visible list are needed at the start to see
// all three steps.
TEST_F(VLBrowserTest, EscapeClearsTheSearchThenHidesTheListThenClosesTheWindow)
{
    launch();
    VLMainController& c = controller();
    type(QStringLiteral("neon"));
    showList();
    ASSERT_FALSE(c.isListViewHidden());
    press(Qt::Key_Escape);
    // The first press must stop at the search; the list is still there for the second one.
    EXPECT_EQ(c.searchString(), QString());
    EXPECT_FALSE(c.isListViewHidden());
    press(Qt::Key_Escape);
    EXPECT_TRUE(c.isListViewHidden());
    EXPECT_TRUE(c.mainWin->isVisible());
    press(Qt::Key_Escape);
    // The window fades out and goes 0.3 seconds later.
    EXPECT_TRUE(c.mainWin->isVisible());
    // Time passes only when the manual clock is advanced, so the window is certain to be still
    // visible just before this.
    services.clock.advance(0.3);
    EXPECT_FALSE(c.mainWin->isVisible());
}

TEST_F(VLBrowserTest, AReleaseWhosePressWentElsewhereDoesNothing)
{
    launch();
    VLMainController& c = controller();
    c.mainWin->orderBack();
    services.clock.advance(0.5);
    ASSERT_TRUE(c.mainWin->isVisible());
    // Escape that closed a menu, Return that chose in one, J of Ctrl+J taken by its shortcut:
    // the menu or the shortcut had the press, only the release comes here.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    } releases[] = {{Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")},
                    {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")},
                    {Qt::Key_J, Qt::NoModifier, QStringLiteral("j")}};
    // The events are sent as bare releases, since `press` and `type` stand for a whole key press.
    for (const auto& release : releases) {
        QKeyEvent up(QEvent::KeyRelease, release.key, release.modifiers, release.text);
        QCoreApplication::sendEvent(c.imageFlowView, &up);
        // Half a second is longer than the 0.3 seconds the window takes to close, so a release
        // wrongly taken as Escape would show in the checks after the loop.
        services.clock.advance(0.5);
    }
    EXPECT_TRUE(c.mainWin->isVisible());
    EXPECT_TRUE(c.isListViewHidden());
    EXPECT_EQ(c.searchString(), QString());
    type(QStringLiteral("n"));
    EXPECT_EQ(c.searchString(), QStringLiteral("n")) << "a whole key press still types";
}

TEST_F(VLBrowserTest, CtrlWithALetterTypesNothingEvenWhenCtrlGoesFirst)
{
    launch();
    VLMainController& c = controller();
    // Press and release are sent separately so that they can carry different modifiers and
    // different text.
    const auto send = [&c](QEvent::Type type, Qt::KeyboardModifiers modifiers,
                           const QString& text) {
        QKeyEvent event(type, Qt::Key_K, modifiers, text);
        QCoreApplication::sendEvent(c.imageFlowView, &event);
    };
    // Ctrl held throughout; then Ctrl let go before K (the release comes without it). X
    // servers give the combination the letter or a control character as its text.
    for (const QString& text : {QStringLiteral("k"), QStringLiteral("\x0b")}) {
        send(QEvent::KeyPress, Qt::ControlModifier, text);
        send(QEvent::KeyRelease, Qt::ControlModifier, text);
        send(QEvent::KeyPress, Qt::ControlModifier, text);
        // Taken alone this release looks like plain typing of "k". Only the press before it, which
        // had Ctrl, tells that it belongs to a shortcut.
        send(QEvent::KeyRelease, Qt::NoModifier, QStringLiteral("k"));
        send(QEvent::KeyPress, Qt::MetaModifier, text);
        send(QEvent::KeyRelease, Qt::MetaModifier, text);
    }
    // Nothing clears the search inside the loop, so one check here covers the six key presses
    // sent: a letter let through by one of them would still be there.
    EXPECT_EQ(c.searchString(), QString());
    // Shift is not treated like Ctrl and Meta: it is part of typing, and the capital letter is
    // kept.
    send(QEvent::KeyPress, Qt::ShiftModifier, QStringLiteral("K"));
    send(QEvent::KeyRelease, Qt::ShiftModifier, QStringLiteral("K"));
    EXPECT_EQ(c.searchString(), QStringLiteral("K"));
}

// With no playlist chosen from the menu, the tracks are played through a queue that is filled from
// the list.
TEST_F(VLBrowserTest, ReturnShowsTheListThenPlaysTheAlbumFromTheChosenRow)
{
    launch();
    VLMainController& c = controller();
    type(QStringLiteral("neon"));
    showList();
    // Row 2 is neither the first nor a random pick: playing must begin there while the queue still
    // holds the rows before it.
    ASSERT_EQ(names(c.songArray()).value(2), QStringLiteral("Tail Lights"));
    selectRow(2);
    press(Qt::Key_Return);
    EXPECT_EQ(playingPlaylist(), QStringLiteral("Vellicor"));
    // The playing track is compared by its ID, while the queue below is compared by names.
    EXPECT_EQ(playingID(), c.songArray()[2]->persistentID());
    // The whole album follows in its order.
    EXPECT_EQ(trackNames(*queue()), names(c.songArray()));
}

// A chosen playlist plays by itself: the player reports "Road Trip" as the source, and no queue is
// made.
TEST_F(VLBrowserTest, ReturnWithAnotherPlaylistPlaysTheTrackWithinIt)
{
    launch();
    VLMainController& c = controller();
    selectPlaylist(QStringLiteral("Road Trip"));
    type(QStringLiteral("neon"));
    showList();
    selectRow(1);
    press(Qt::Key_Return);
    EXPECT_EQ(playingPlaylist(), QStringLiteral("Road Trip"));
    EXPECT_EQ(playingID(), c.songArray()[1]->persistentID());
    EXPECT_EQ(queue(), nullptr);
}

TEST_F(VLBrowserTest, JukeboxModeExplainsItselfOnceThenReturnQueuesAndFlashesTheRow)
{
    launch();
    VLMainController& c = controller();
    // The answer has to be in place before the toggle, because the alert is raised and answered
    // within that call.
    services.alerts.answerNextAlert({0, true});
    c.toggleJukeboxMode();
    ASSERT_TRUE(c.isJukeboxMode());
    ASSERT_EQ(services.alerts.alertsShown().size(), 1u);
    EXPECT_EQ(services.alerts.alertsShown()[0].title, QStringLiteral("Jukebox Mode"));
    EXPECT_EQ(services.alerts.alertsShown()[0].iconName, QStringLiteral("jukeboxIcon.png"));
    // The first of these switches the mode off and the second switches it on again. The alert
    // count must stay at one, and the mode must end up on for the queueing below.
    c.toggleJukeboxMode();
    c.toggleJukeboxMode();
    EXPECT_EQ(services.alerts.alertsShown().size(), 1u) << "suppressed";
    EXPECT_TRUE(services.defaults.boolForKey(QStringLiteral("JukeBoxModeEnabled")))
        << "kept for the next start";

    type(QStringLiteral("neon"));
    showList();
    selectRow(3);
    press(Qt::Key_Return);
    // Queued while stopped: the queue starts playing.
    ASSERT_NE(queue(), nullptr);
    // Only the chosen row is queued. Outside jukebox mode the same key would queue the album.
    EXPECT_EQ(trackNames(*queue()), QStringList{QStringLiteral("Crosswalk")});
    EXPECT_EQ(playingID(), c.songArray()[3]->persistentID());
    selectRow(4);
    press(Qt::Key_Return);
    // The second Return appends to the queue instead of replacing it.
    EXPECT_EQ(trackNames(*queue()),
              (QStringList{QStringLiteral("Crosswalk"), QStringLiteral("Overpass")}));
    // The row shows the flash colour twice, 0.1 seconds apart, then rests. With a search the
    // flashed row is bright even though its name does not match.
    const int name = c.tableView->columnWithIdentifier(QStringLiteral("name"));
    // No time has passed since Return, so row 4 is in its first flash. Row 2 serves as the resting
    // colour of a name that does not match.
    EXPECT_NE(c.tableViewTextColor(4, name), c.tableViewTextColor(2, name));
    std::vector<bool> flashes;
    // Each step samples first and then advances 0.1 seconds. Steps 0 and 2 are lit and steps 1 and
    // 3 are dark; step 4 is there to show that no third flash follows.
    for (int step = 0; step < 5; ++step) {
        flashes.push_back(c.isFlashing() && c.flashedRow() == 4);
        services.clock.advance(0.1);
    }
    EXPECT_EQ(flashes, (std::vector<bool>{true, false, true, false, false}));
    EXPECT_EQ(c.tableViewTextColor(4, name), c.tableViewTextColor(2, name));
}

TEST_F(VLBrowserTest, ChoosingATrackWhoseFileIsGoneSaysSoEachTimeAndPlaysNothing)
{
    launch();
    VLMainController& c = controller();
    type(QStringLiteral("neon"));
    showList();
    // The file is removed after the list has been filled, so the row can still be chosen and the
    // loss is noticed only when the track is to play.
    ASSERT_TRUE(QFile::remove(VLPathOfURL(c.songArray()[0]->location())));
    selectRow(0);
    press(Qt::Key_Return);
    // A second Return on the same row must raise a second alert; the first one does not silence
    // it.
    press(Qt::Key_Return);
    const auto& alerts = services.alerts.alertsShown();
    ASSERT_EQ(alerts.size(), 2u);
    for (const auto& alert : alerts) {
        EXPECT_EQ(alert.title, QStringLiteral("Error"));
        EXPECT_TRUE(alert.text.startsWith(QStringLiteral("The song \"Neon Alley\" could not be "
                                                         "played because its file could not be "
                                                         "found")))
            << alert.text.toStdString();
    }
    // An empty ID means that no track is playing, so the failed choice did not move on to the next
    // row either.
    EXPECT_EQ(playingID(), QString());
}

TEST_F(VLBrowserTest, QueueAllFromTheArtistSubmenuQueuesTheWholeList)
{
    launch();
    VLMainController& c = controller();
    services.alerts.answerNextAlert({0, false});
    c.toggleJukeboxMode();
    type(QStringLiteral("neon"));
    // The menu is built for the album that the search has left selected, without the list being
    // shown.
    QMenu* menu = c.makeTracksMenu();
    EXPECT_EQ(menu->title(), QStringLiteral("Tracks"));
    QAction* byArtist = itemTitled(menu, QStringLiteral("All by Artist"));
    ASSERT_NE(byArtist, nullptr);
    EXPECT_EQ(VLTag(byArtist), -1);
    QMenu* artist = byArtist->menu();
    ASSERT_NE(artist, nullptr);
    EXPECT_EQ(artist->objectName(), QStringLiteral("artist"));
    QAction* queueAll = VLItemAtIndex(artist, 0);
    ASSERT_EQ(queueAll->text(), QStringLiteral("Queue All"));
    // Copied before the trigger, so the expected list does not depend on what the data manager
    // holds once the item has run.
    const VLTrackList byStaticParade = *c.dataManager()->allTracksByArtist();
    queueAll->trigger();
    ASSERT_NE(queue(), nullptr);
    EXPECT_EQ(trackNames(*queue()), names(byStaticParade));
    // Nothing of the menu played: queueing a list does not start the queue.
    EXPECT_EQ(iTunes->playerState(), VLPlayerState::Stopped);
    // The list is the album's again.
    EXPECT_EQ(names(c.songArray()).value(0), QStringLiteral("Neon Alley"));
}

TEST_F(VLBrowserTest, PlayNextFromTheListsMenuJumpsTheQueue)
{
    launch();
    VLMainController& c = controller();
    services.alerts.answerNextAlert({0, false});
    c.toggleJukeboxMode();
    type(QStringLiteral("neon"));
    showList();
    // Row 0 starts the stopped queue and rows 1 and 2 line up behind it, giving "Neon Alley",
    // "Midnight Diner", "Tail Lights".
    for (const int row : {0, 1, 2}) {
        selectRow(row);
        press(Qt::Key_Return);
    }
    // Row 5 is "Sunrise Strip". It goes in behind the playing "Neon Alley", ahead of the two
    // tracks already waiting, and not to the end.
    selectRow(5);
    QMenu* menu = c.makeTrackListMenu();
    ASSERT_EQ(VLItemAtIndex(menu, 0)->text(), QStringLiteral("Play Next"));
    EXPECT_NE(itemTitled(menu, QStringLiteral("All by Album")), nullptr);
    VLItemAtIndex(menu, 0)->trigger();
    EXPECT_EQ(trackNames(*queue()),
              (QStringList{QStringLiteral("Neon Alley"), QStringLiteral("Sunrise Strip"),
                           QStringLiteral("Midnight Diner"), QStringLiteral("Tail Lights")}));
}

TEST_F(VLBrowserTest, APlayerWithoutAQueueOffersTheListsQueueItemsDisabled)
{
    launch();
    VLMainController& c = controller();
    // Set before the toggle, which must then refuse: the mode stays off instead of being switched
    // on without a queue to fill.
    c.playerOffersJukebox = false;
    c.toggleJukeboxMode();
    EXPECT_FALSE(c.isJukeboxMode()) << "no jukebox mode to switch on";
    type(QStringLiteral("neon"));
    showList();
    selectRow(1);
    QMenu* menu = c.makeTrackListMenu();
    // The items stay in the menu and are only disabled, so a missing item fails the test just as
    // an enabled one does.
    for (const QString& title : {QStringLiteral("Play Next"), QStringLiteral("Queue Song"),
                                 QStringLiteral("All by Artist"), QStringLiteral("All by Album")}) {
        QAction* item = itemTitled(menu, title);
        ASSERT_NE(item, nullptr) << title.toStdString();
        EXPECT_FALSE(item->isEnabled()) << title.toStdString();
    }
    // The list's tracks menu (cover flow with the list hidden) plays through the same queue.
    c.showHideSplitView();
    // The hidden state is asserted only after the clock has moved on, since the list does not have
    // to be gone at the moment of the call.
    services.clock.advance(1.0);
    ASSERT_TRUE(c.isListViewHidden());
    // Separators are let through because Qt reports a separator action as enabled by default.
    for (QAction* item : c.makeTracksMenu()->actions())
        EXPECT_TRUE(item->isSeparator() || !item->isEnabled()) << item->text().toStdString();
    EXPECT_EQ(iTunes->playerState(), VLPlayerState::Stopped);
}

TEST_F(VLBrowserTest, TheTracksMenuMarksThePlayingTrackOnlyForThePlayingPlaylist)
{
    launch();
    VLMainController& c = controller();
    // Each call must begin with an empty search and the list hidden, and it leaves the list hidden
    // again. The `ASSERT_TRUE` needs a lambda without a return value, and its failure leaves only
    // the lambda.
    const auto playRowOne = [&] {
        type(QStringLiteral("neon"));
        showList();
        selectRow(1);
        press(Qt::Key_Return);
        c.showHideSplitView();
        services.clock.advance(1.0);
        ASSERT_TRUE(c.isListViewHidden());
    };
    // The menu is built anew on each call, so the marks reflect what is playing at that moment.
    const auto marked = [&c] {
        QStringList on;
        for (QAction* item : c.makeTracksMenu()->actions())
            if (item->isChecked())
                on.append(item->text());
        return on;
    };
    // The temporary list plays, which no entry of the playlist menu names.
    playRowOne();
    ASSERT_EQ(playingPlaylist(), QStringLiteral("Vellicor"));
    // The playing track is in this menu, yet it gets no mark, because the playlist that plays is
    // not the one chosen in the browser.
    EXPECT_EQ(marked(), QStringList());
    // This item depends on the chosen playlist too: it is missing here and present once "Road
    // Trip" is selected.
    EXPECT_EQ(itemTitled(c.makeTracksMenu(), QStringLiteral("All by Album")), nullptr);
    // `playRowOne` types "neon" again, and typing extends a search that is still there: without
    // this it could become "neonneon".
    c.clearSearchString();
    selectPlaylist(QStringLiteral("Road Trip"));
    playRowOne();
    ASSERT_EQ(playingPlaylist(), QStringLiteral("Road Trip"));
    EXPECT_EQ(marked(), QStringList{QStringLiteral("Midnight Diner")});
    EXPECT_NE(itemTitled(c.makeTracksMenu(), QStringLiteral("All by Album")), nullptr);
}

TEST_F(VLBrowserTest, ThePlayingRowShowsTheSpeakerAndAnUnplayedTrackTheDot)
{
    launch();
    VLMainController& c = controller();
    selectPlaylist(QStringLiteral("Podcasts"));
    type(QStringLiteral("vellicor weekly"));
    showList();
    ASSERT_EQ(c.songArray().size(), 2);
    const VLTrackListModel& model = *c.trackListModel();
    const int icon = c.tableView->columnWithIdentifier(QStringLiteral("icon"));
    // The pixmaps are turned into images because `QImage` can be compared by its pixels, while
    // `QPixmap` has no such comparison.
    const auto image = [&](int row) {
        return model.data(model.index(row, icon), Qt::DecorationRole).value<QPixmap>().toImage();
    };
    const QImage dot = VLImages::pixmapNamed(QStringLiteral("blueDot.png")).toImage();
    const QImage speaker = VLImages::pixmapNamed(QStringLiteral("volumeIcon.png")).toImage();
    // Both dots are checked before anything plays, so the speaker seen later is known to have
    // replaced one.
    EXPECT_EQ(image(0), dot);
    EXPECT_EQ(image(1), dot);
    selectRow(1);
    press(Qt::Key_Return);
    // Both episodes are unplayed; the playing one shows the speaker.
    EXPECT_EQ(c.playingRow(), 1);
    // The row that does not play keeps its dot, so the change is confined to the playing row.
    EXPECT_EQ(image(0), dot);
    EXPECT_EQ(image(1), speaker);
}

// Times are cut down to whole seconds, not rounded: 59999 ms gives 59 seconds. Below one second
// there is nothing to show, hence the dashes for 999. With an hour or more the hours come first
// without padding: 3725000 ms is 3600 + 120 + 5 seconds, shown as "1:02:05".
TEST(VLTrackListModelTest, TheDurationColumnShowsWholeMinutesAndSeconds)
{
    const struct {
        qint64 milliseconds;
        const char* shown;
    } cases[] = {
        {0, "--:--"}, {999, "--:--"}, {59999, "00:59"}, {75000, "01:15"}, {3725000, "1:02:05"}};
    VLTrackList tracks;
    // The records are made in the order of the cases, so the row number in the model is also the
    // index of its case.
    for (const auto& c : cases)
        tracks.append(
            VLTrackRecord::fromVariantMap({{QStringLiteral("Name"), QStringLiteral("t")},
                                           {QStringLiteral("Total Time"), c.milliseconds}}));
    VLTrackListModel model;
    model.setTracks(tracks);
    // The column is looked up by its identifier, so the test does not depend on the order of the
    // columns.
    const int duration = int(VLTrackListModel::columnIdentifiers().indexOf(u"duration"));
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_EQ(model.data(model.index(row, duration), Qt::DisplayRole).toString(),
                  QLatin1String(cases[row].shown))
            << cases[row].milliseconds;
}

TEST_F(VLBrowserTest, APodcastRowShowsItsFilesCommentAsToolTip)
{
    launch();
    VLMainController& c = controller();
    selectPlaylist(QStringLiteral("Podcasts"));
    type(QStringLiteral("vellicor weekly"));
    showList();
    const QString path = *VLPathFromFileURL(c.songArray()[0]->location());
    {
        // The inner scope closes the file before the model is asked for the tool tip. The comment
        // is written after the list was filled, so the text has to come from the file and not from
        // a record read earlier.
        TagLib::FileRef file(QFile::encodeName(path).constData());
        ASSERT_FALSE(file.isNull());
        file.tag()->setComment(
            TagLib::String("Show notes: the row, the queue", TagLib::String::UTF8));
        ASSERT_TRUE(file.save());
    }
    const VLTrackListModel& model = *c.trackListModel();
    const int name = c.tableView->columnWithIdentifier(QStringLiteral("name"));
    EXPECT_EQ(model.data(model.index(0, name), Qt::ToolTipRole).toString(),
              QStringLiteral("Show notes: the row, the queue"));
    // The other episode's file has no comment; a music track is no podcast.
    EXPECT_FALSE(model.data(model.index(1, name), Qt::ToolTipRole).isValid());
}

// "Berceuse" is listed although it does not match, because a search finds albums and shows them
// whole. The capitals in "GLASS" must still match "Glass".
TEST_F(VLBrowserTest, TheSearchDimsTheRowsWhoseNamesDoNotMatchIgnoringCase)
{
    launch();
    VLMainController& c = controller();
    type(QStringLiteral("GLASS"));
    showList();
    const int name = c.tableView->columnWithIdentifier(QStringLiteral("name"));
    const QStringList list = names(c.songArray());
    const int prelude = list.indexOf(QStringLiteral("Prelude in Glass"));
    const int berceuse = list.indexOf(QStringLiteral("Berceuse"));
    ASSERT_GE(prelude, 0);
    ASSERT_GE(berceuse, 0);
    const QColor bright = c.tableViewTextColor(prelude, name);
    EXPECT_NE(c.tableViewTextColor(berceuse, name), bright);
    // Escape clears the search and leaves the list open, so the same row can be compared again:
    // with nothing to match, no row is dimmed.
    press(Qt::Key_Escape);
    EXPECT_EQ(c.tableViewTextColor(berceuse, name), bright);
}

TEST_F(VLBrowserTest, ChoosingCanHideTheListAndClearTheSearch)
{
    // Both settings are stored before the launch, so they are in force from the start.
    services.defaults.setBool(QStringLiteral("HideTrackListOnSelection"), true);
    services.defaults.setBool(QStringLiteral("ClearSearchStringOnSelection"), true);
    launch();
    VLMainController& c = controller();
    type(QStringLiteral("neon"));
    showList();
    press(Qt::Key_Return);
    EXPECT_EQ(c.searchString(), QString());
    // The search goes at once, but the list stays until the clock moves on, and it is gone within
    // half a second.
    EXPECT_FALSE(c.isListViewHidden());
    services.clock.advance(0.5);
    EXPECT_TRUE(c.isListViewHidden());
}

TEST_F(VLBrowserTest, TheMiddleClickPlaysTheSelectedAlbumWithTheListHidden)
{
    launch();
    VLMainController& c = controller();
    type(QStringLiteral("timberline"));
    ASSERT_TRUE(c.isListViewHidden());
    // The action is called directly, without a mouse event. The search has left the wanted album
    // selected.
    c.playSelectedAlbum();
    EXPECT_EQ(iTunes->currentTrack()->name(), QStringLiteral("Timberline"));
    EXPECT_EQ(iTunes->currentTrack()->album(), QStringLiteral("Timberline"));
}

TEST_F(VLBrowserTest, SortingByTheOrderInUseFromItsMenuItemChangesNothing)
{
    services.defaults.setBool(QStringLiteral("SortByAlbum"), true);
    launch();
    VLMainController& c = controller();
    QAction* byAlbum = VLItemWithTag(c.statusMenu, 7);
    QAction* byArtist = VLItemWithTag(c.statusMenu, 6);
    ASSERT_TRUE(byAlbum->isChecked());
    // The title of the first album stands for the whole order, which works because the two orders
    // start with different albums in this library.
    const QString first = c.dataManager()->filteredFlowItems().front()->imageTitle();
    // Qt flips a checkable action when it is triggered, unless an exclusive group holds it, so the
    // item for the order in use must come out of this still checked.
    byAlbum->trigger();
    EXPECT_TRUE(byAlbum->isChecked());
    EXPECT_FALSE(byArtist->isChecked());
    EXPECT_TRUE(services.defaults.boolForKey(QStringLiteral("SortByAlbum")));
    EXPECT_EQ(c.dataManager()->filteredFlowItems().front()->imageTitle(), first);
    byArtist->trigger();
    EXPECT_FALSE(byAlbum->isChecked());
    EXPECT_TRUE(byArtist->isChecked());
    EXPECT_FALSE(services.defaults.boolForKey(QStringLiteral("SortByAlbum")));
    // This also shows that the equal titles above were a real result: a change of order does alter
    // the first album.
    EXPECT_NE(c.dataManager()->filteredFlowItems().front()->imageTitle(), first);
}

TEST_F(VLBrowserTest, AfterTheIdleTimeTheBrowserReturnsToThePlayingAlbum)
{
    launch();
    VLMainController& c = controller();
    type(QStringLiteral("neon"));
    showList();
    press(Qt::Key_Return);
    // The index of an album depends on which albums are shown, so the search is cleared before the
    // index of the playing one is taken.
    c.clearSearchString();
    c.revealCurrentAlbum(true);
    services.clock.advance(0.2);
    const int playing = shownAlbum(QStringLiteral("Neon Alley"));
    ASSERT_EQ(c.imageFlowView->selectedIndex(), playing);
    c.setIdleTime(3);
    // Picks an album that is certain to differ from the playing one: 1 if that is at 0, otherwise
    // 0.
    c.imageFlowView->setSelectedIndex(playing == 0 ? 1 : 0);
    // 2.9 seconds is just short of the idle time of 3; the 0.3 after it make 3.2, just past it.
    services.clock.advance(2.9);
    EXPECT_NE(c.imageFlowView->selectedIndex(), playing);
    services.clock.advance(0.3);
    EXPECT_EQ(c.imageFlowView->selectedIndex(), playing);
}

TEST_F(VLBrowserTest, AFollowedPlayersAlbumIsRevealedByItsAlbumAndArtist)
{
    launch();
    VLMainController& c = controller();
    // The search is cleared at the end so that the flow holds all albums again when the index is
    // looked up.
    const auto playRow = [&](const QString& search, int row) {
        type(search);
        showList();
        selectRow(row);
        press(Qt::Key_Return);
        c.clearSearchString();
    };
    // The dock menu is requested on each call, so the item's state belongs to the current track
    // and search.
    const auto revealEnabled = [&c] {
        return VLItemWithTag(c.applicationDockMenu(), 16)->isEnabled();
    };
    // With a library of its own, the player's track has to be found by what it says about itself,
    // not by its place in this library.
    c.playerSharesLibrary = false;
    // By the album's artist, and on a compilation by the track's own artist ("Ice Cream Van" is
    // Mira Solvang's).
    const struct {
        const char* search;
        int row;
        const char* album;
    } cases[] = {{"neon", 2, "Neon Alley"}, {"summer", 1, "Summer Compilation"}};
    for (const auto& played : cases) {
        SCOPED_TRACE(played.album);
        playRow(QString::fromLatin1(played.search), played.row);
        const int album = shownAlbum(QString::fromLatin1(played.album));
        ASSERT_GE(album, 0);
        // The selection is moved away first; otherwise the reveal could pass without doing
        // anything.
        c.imageFlowView->setSelectedIndex(album == 0 ? 1 : 0);
        EXPECT_TRUE(revealEnabled());
        c.revealCurrentAlbum(false);
        services.clock.advance(0.2);
        EXPECT_EQ(c.imageFlowView->selectedIndex(), album);
        EXPECT_EQ(c.playingAlbumIndex(), album);
    }

    // With no album of that name and artist shown, the row stays and the reveal is offered
    // disabled.
    type(QStringLiteral("glass piano"));
    // Exactly one album must be left, and it is not the compilation that still plays, so there is
    // nothing to reveal and index 0 is the only row.
    ASSERT_EQ(c.dataManager()->numberOfItemsInImageFlow(), 1);
    c.revealCurrentAlbum(true);
    services.clock.advance(0.2);
    EXPECT_EQ(c.imageFlowView->selectedIndex(), 0);
    EXPECT_FALSE(revealEnabled());
}

TEST_F(VLBrowserTest, TheCoverFlowWorkerGetsTheSelectedAlbumsArtworkFromTheMainThread)
{
    launch();
    VLMainController& c = controller();
    type(QStringLiteral("neon"));
    QImage artwork;
    // `done` is set after the picture is stored, so once the loop below sees it the picture is
    // complete.
    std::atomic<bool> done = false;
    std::thread worker([&c, &artwork, &done] {
        artwork = c.artworkDataForSelectedItem();
        done = true;
    });
    // The worker waits for the album's tracks, which only the main thread may read.
    int handedOver = 0;
    // The main thread has to keep serving requests here. Joining the worker first would leave both
    // waiting for each other.
    while (!done)
        handedOver += services.mainThread.waitAndDrain(0.05);
    worker.join();
    // At least one request must have been handed over, or the worker would have read the tracks on
    // its own thread.
    EXPECT_GE(handedOver, 1);
    EXPECT_FALSE(artwork.isNull());
}

} // namespace
