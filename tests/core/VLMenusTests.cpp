// The menus as they open: titles, check marks and enabling from the player, the upcoming tracks
// of the jukebox queue, the Dock menu and its copy in the tray's menu; on the manual clock over
// the demo library.
#include "VLBrowserFixture.h"
#include "VLMainInterface.h"
#include "browser/VLBrowserWindow.h"
#include "controls/VLMenuItems.h"
#include "controls/VLPopUpButton.h"
#include "core/VLMainController.h"
#include "notifications/VLNotificationCenter.h"
#include "player/VLPlayer.h"
#include "player/VLPlayerPlaylist.h"
#include "player/VLPlayerTrack.h"
#include "player/embedded/VLEmbeddedPlayer.h"

#include <QAction>
#include <QKeySequence>
#include <QMap>
#include <QMenu>
#include <QMenuBar>

namespace
{

// Adds a jukebox setup to the browser fixture. Most tests change the player or a window, open a
// menu through open(), and then look items up by tag or position.
class VLMenusTest : public VLBrowserFixture
{
protected:
    // Jukebox mode over the album "Neon Alley" with its track list shown.
    void jukeboxOverNeonAlley()
    {
        // Switching the mode on raises an alert, so its answer has to be queued before the toggle.
        services.alerts.answerNextAlert({0, false});
        controller().toggleJukeboxMode();
        // The search narrows the library to the album, so the rows picked afterwards count from
        // its first track.
        type(QStringLiteral("neon"));
        showList();
    }
};

// What the window system does when a menu opens and closes.
void open(QMenu* menu)
{
    // Sending the signal runs whatever is connected to the opening without putting a menu on
    // screen, so no event loop or user is needed to close it.
    emit menu->aboutToShow();
}

void close(QMenu* menu)
{
    // The closing counterpart. It can be sent without open() first, where only the reaction to
    // closing is wanted.
    emit menu->aboutToHide();
}

// The position counts along the menu bar from 0, and the action there must have a submenu: the
// callers use the result without checking it.
QMenu* mainSubmenu(VLMainInterface& interface, int position)
{
    return interface.mainMenu().actions().at(position)->menu();
}

// Separators are listed as "-", so a comparison covers the grouping of the items as well as their
// order.
QStringList titles(const QMenu* menu)
{
    QStringList result;
    for (const QAction* item : menu->actions())
        result.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    return result;
}

// Separators take a place here too, so an index into this list matches the same index in titles().
QList<int> tags(const QMenu* menu)
{
    QList<int> result;
    for (const QAction* item : menu->actions())
        result.append(VLTag(item));
    return result;
}

} // namespace

// One menu is opened with the player stopped and again with it playing, and both the states and
// the actions of its items are checked.
TEST_F(VLMenusTest, TheControlsSubmenuFollowsThePlayerEachTimeItOpens)
{
    launch();
    VLMainController& c = controller();
    QMenu* controls = mainSubmenu(*interface, 3);
    open(controls);
    EXPECT_EQ(VLItemWithTag(controls, 2)->text(), QStringLiteral("Play                  space"));
    EXPECT_FALSE(VLItemWithTag(controls, 3)->isEnabled());
    EXPECT_FALSE(VLItemWithTag(controls, 4)->isEnabled());
    EXPECT_FALSE(VLItemWithTag(controls, 1)->isEnabled()) << "no search text";
    EXPECT_FALSE(VLItemWithTag(controls, 20)->isEnabled());

    play();
    // Modes 1 and 2 belong to the items tagged 7 and 8, and tag 6 is unchecked under either. With
    // mode 2 the three check marks therefore read false, false, true.
    c.player()->setRepeatMode(2);
    c.player()->toggleShuffle();
    type(QStringLiteral("neon"));
    // Opened again because the items are expected to match the player and the search text from the
    // moment of opening.
    open(controls);
    EXPECT_EQ(VLItemWithTag(controls, 2)->text(), QStringLiteral("Pause                  space"));
    EXPECT_TRUE(VLItemWithTag(controls, 3)->isEnabled());
    EXPECT_TRUE(VLItemWithTag(controls, 4)->isEnabled());
    EXPECT_TRUE(VLItemWithTag(controls, 1)->isEnabled());
    EXPECT_TRUE(VLItemWithTag(controls, 5)->isChecked());
    EXPECT_EQ((QList<bool>{VLItemWithTag(controls, 6)->isChecked(),
                           VLItemWithTag(controls, 7)->isChecked(),
                           VLItemWithTag(controls, 8)->isChecked()}),
              (QList<bool>{false, false, true}));

    // The items act: "Repeat One", on, turns repeat off; "Next Track" skips.
    const QString first = iTunes->currentTrack()->name();
    // An item whose mode is already on switches repeat off, so 2 becomes 0. The next item's mode
    // is off at that point, so it is switched on and 0 becomes 1.
    VLItemWithTag(controls, 8)->trigger();
    EXPECT_EQ(c.player()->repeatMode(), 0);
    VLItemWithTag(controls, 7)->trigger();
    EXPECT_EQ(c.player()->repeatMode(), 1);
    // The skip is proved by the track's name changing from the one noted before the items were
    // triggered.
    VLItemWithTag(controls, 3)->trigger();
    EXPECT_NE(iTunes->currentTrack()->name(), first);
}

TEST_F(VLMenusTest, TheBrowserAndFloatItemsShowTheWindowsState)
{
    launch();
    VLMainController& c = controller();
    QMenu* window = mainSubmenu(*interface, 5);
    // Shown explicitly, so the "Hide Browser" titles do not depend on how the launch left the
    // window.
    c.mainWin->show();
    open(window);
    open(c.statusMenu);
    EXPECT_EQ(VLItemAtIndex(window, 0)->text(), QStringLiteral("Hide Browser"));
    EXPECT_EQ(VLItemWithTag(c.statusMenu, 2)->text(), QStringLiteral("Hide Browser"));
    EXPECT_FALSE(VLItemAtIndex(window, 2)->isChecked());
    c.mainWin->hide();
    // Turning floating on raises an alert, whose answer must be waiting before the item is
    // triggered.
    services.alerts.answerNextAlert({0, false});
    VLItemWithTag(c.statusMenu, 3)->trigger();
    ASSERT_TRUE(c.isFloating());
    // Hidden once more, so the window is out of sight whatever the change to floating did to it,
    // and the "Show Browser" titles can be checked.
    c.mainWin->hide();
    open(window);
    open(c.appMenu());
    EXPECT_EQ(VLItemAtIndex(window, 0)->text(), QStringLiteral("Show Browser"));
    EXPECT_EQ(VLItemWithTag(c.appMenu(), 2)->text(), QStringLiteral("Show Browser"));
    EXPECT_TRUE(VLItemAtIndex(window, 2)->isChecked());
    EXPECT_TRUE(VLItemWithTag(c.appMenu(), 3)->isChecked());
}

TEST_F(VLMenusTest, TheDockMenuShowsItsStoppedFormAndTheTemplateKeepsEveryItem)
{
    launch();
    VLMainController& c = controller();
    // The tags are noted before the first Dock menu is made. Items are left out of the stopped
    // form, and comparing the tags later shows that they were taken from a copy and not from the
    // template.
    const QList<int> template_ = tags(c.dockMenu);
    QMenu* stopped = c.applicationDockMenu();
    EXPECT_EQ(VLItemWithTag(stopped, 12)->text(), QStringLiteral("Play"));
    EXPECT_FALSE(VLItemWithTag(stopped, 13)->isEnabled());
    EXPECT_FALSE(VLItemWithTag(stopped, 14)->isEnabled());
    EXPECT_FALSE(VLItemWithTag(stopped, 16)->isEnabled());
    // These items are missing from the stopped form altogether, where 13, 14 and 16 are present
    // but disabled. A lookup for a missing tag gives null.
    for (int gone : {0, 1, 2, 3, 5})
        EXPECT_EQ(VLItemWithTag(stopped, gone), nullptr) << gone;
    EXPECT_EQ(tags(c.dockMenu), template_);

    play();
    c.player()->setRepeatMode(1);
    // The menu is asked for again because it reflects the player at the time of the call. The
    // pointer from the first call is not used after this.
    QMenu* playing = c.applicationDockMenu();
    EXPECT_EQ(VLItemWithTag(playing, 12)->text(), QStringLiteral("Pause"));
    EXPECT_TRUE(VLItemWithTag(playing, 13)->isEnabled());
    // While a track plays, its name stands in second place, index 1.
    EXPECT_EQ(VLItemAtIndex(playing, 1)->text(), iTunes->currentTrack()->name());
    EXPECT_TRUE(VLItemWithTag(playing, 7)->isChecked());
    EXPECT_FALSE(VLItemWithTag(playing, 6)->isChecked());
    // A copy's item acts as the template's would: "Repeat All", on, turns repeat off.
    VLItemWithTag(playing, 7)->trigger();
    EXPECT_EQ(c.player()->repeatMode(), 0);
    // Tag 12 reads "Pause" while playing, and triggering it on the copy must reach the real
    // player.
    VLItemWithTag(playing, 12)->trigger();
    EXPECT_FALSE(c.player()->isPlaying());
}

TEST_F(VLMenusTest, TheStatusMenuOffersTheDockMenuForThePlayersState)
{
    launch();
    VLMainController& c = controller();
    play();
    open(c.statusMenu);
    // The submenu is fetched after the status menu has opened, as its contents have to match the
    // player's state at that moment.
    QMenu* dock = VLItemWithTag(c.statusMenu, 22)->menu();
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(VLItemWithTag(dock, 12)->text(), QStringLiteral("Pause"));
    VLItemWithTag(dock, 10)->trigger();
    EXPECT_TRUE(c.player()->shuffle());
}

TEST_F(VLMenusTest, JukeboxModeIsOfferedDisabledWhenThePlayerCannotHoldTheQueue)
{
    launch();
    VLMainController& c = controller();
    QMenu* jukebox = mainSubmenu(*interface, 4);
    // The flag changes within one launch, so an item enabled on the first opening has to be
    // disabled again on the second.
    for (const bool offers : {true, false}) {
        SCOPED_TRACE(offers);
        c.playerOffersJukebox = offers;
        open(c.statusMenu);
        EXPECT_EQ(VLItemWithTag(c.statusMenu, 14)->isEnabled(), offers);
        open(jukebox);
        // The fixed items of this submenu have negative tags, -14 for the status menu's 14. Its
        // positive tags belong to the queued tracks.
        EXPECT_EQ(VLItemWithTag(jukebox, -14)->isEnabled(), offers);
    }
}

TEST_F(VLMenusTest, TheStatusMenuListsTheUpcomingTracksAndPlaysTheChosenOne)
{
    launch();
    VLMainController& c = controller();
    open(c.statusMenu);
    EXPECT_FALSE(VLItemWithTag(c.statusMenu, 15)->isEnabled()) << "no queue";

    jukeboxOverNeonAlley();
    // Return on four rows queues four tracks. The first one starts playing, which leaves three as
    // upcoming.
    for (int row : {0, 1, 2, 3}) {
        selectRow(row);
        press(Qt::Key_Return);
    }
    open(c.statusMenu);
    QAction* upcoming = VLItemWithTag(c.statusMenu, 15);
    ASSERT_TRUE(upcoming->isEnabled());
    EXPECT_TRUE(VLItemWithTag(c.statusMenu, 14)->isChecked());
    QMenu* submenu = upcoming->menu();
    ASSERT_NE(submenu, nullptr);
    EXPECT_EQ(titles(submenu), (QStringList{QStringLiteral("Static Parade - Midnight Diner"),
                                            QStringLiteral("Static Parade - Tail Lights"),
                                            QStringLiteral("Static Parade - Crosswalk"),
                                            QStringLiteral("-"), QStringLiteral("Clear Queue")}));
    // A tag is the track's place in the queue counted from 1, with the playing track at 1. The
    // three upcoming tracks therefore have 2, 3 and 4.
    EXPECT_EQ(tags(submenu).mid(0, 3), (QList<int>{2, 3, 4}));
    // Index 1 is "Tail Lights", tag 3. Playing it moves the queue past "Midnight Diner" as well,
    // so "Crosswalk" is the one track still to come.
    VLItemAtIndex(submenu, 1)->trigger();
    EXPECT_EQ(iTunes->currentTrack()->name(), QStringLiteral("Tail Lights"));

    // The Extras copy gets a submenu of its own.
    open(c.appMenu());
    QMenu* extras = VLItemWithTag(c.appMenu(), 15)->menu();
    ASSERT_NE(extras, nullptr);
    EXPECT_EQ(titles(extras).first(), QStringLiteral("Static Parade - Crosswalk"));
    // With one track left the entries are "Crosswalk", the separator and "Clear Queue", which puts
    // the last at index 2.
    VLItemAtIndex(extras, 2)->trigger();
    EXPECT_TRUE(c.player()->upcomingTracksOfPlaylist(0).isEmpty()) << "Clear Queue";
}

TEST_F(VLMenusTest, TheJukeboxSubmenuIsRebuiltInPlaceEachTimeItOpens)
{
    launch();
    QMenu* jukebox = mainSubmenu(*interface, 4);
    // Taken before the menu is first opened, when it holds its fixed items alone. Opening it with
    // an empty queue must add nothing, not even a separator.
    const QStringList empty = titles(jukebox);
    open(jukebox);
    EXPECT_EQ(titles(jukebox), empty);
    EXPECT_FALSE(VLItemWithTag(jukebox, -15)->isEnabled());

    jukeboxOverNeonAlley();
    // Three tracks are queued and the first plays, so two are left to list.
    for (int row : {0, 1, 2}) {
        selectRow(row);
        press(Qt::Key_Return);
    }
    // Opened twice in a row: a rebuild that did not first remove the earlier tracks would list
    // them twice.
    open(jukebox);
    open(jukebox);
    const QStringList expected =
        empty + QStringList{QStringLiteral("Static Parade - Midnight Diner"),
                            QStringLiteral("Static Parade - Tail Lights"), QStringLiteral("-")};
    EXPECT_EQ(titles(jukebox), expected);
    EXPECT_TRUE(VLItemWithTag(jukebox, -14)->isChecked());
    EXPECT_TRUE(VLItemWithTag(jukebox, -15)->isEnabled());
    // Two fixed items come first and are skipped. The rest are the two tracks, tagged 2 and 3, and
    // the closing separator, which has the next number, 4.
    EXPECT_EQ(tags(jukebox).mid(2), (QList<int>{2, 3, 4}));
    // Tag 3 is the third place in the queue, the second of the upcoming tracks.
    VLItemWithTag(jukebox, 3)->trigger();
    EXPECT_EQ(iTunes->currentTrack()->name(), QStringLiteral("Tail Lights"));
}

TEST_F(VLMenusTest, TheExtrasMenuOffersClearSearchOnlyWithASearchText)
{
    launch();
    VLMainController& c = controller();
    c.popupAppMenu(nullptr);
    EXPECT_FALSE(VLItemWithTag(c.appMenu(), 1)->isEnabled());
    // Put away before the text is typed, so the second call opens the menu afresh and has to look
    // at the search again.
    c.appMenu()->hide();
    type(QStringLiteral("neon"));
    c.popupAppMenu(nullptr);
    EXPECT_TRUE(VLItemWithTag(c.appMenu(), 1)->isEnabled());
    c.appMenu()->hide();
}

TEST_F(VLMenusTest, ClosingAMenuEndsTheKeyboardBlockAQuarterSecondLater)
{
    launch();
    VLMainController& c = controller();
    // The block comes from the pop-up notice, not from the menu. Closing any of the controller's
    // menus is expected to end it, so the status menu serves here without having been opened.
    services.center.post(VLPopUpButtonWillPopUpNotification());
    ASSERT_TRUE(c.isInputBlocked());
    close(c.statusMenu);
    // The two steps lie either side of the quarter second: 0.2 is too early, and 0.2 + 0.1 = 0.3
    // is past it.
    services.clock.advance(0.2);
    EXPECT_TRUE(c.isInputBlocked());
    services.clock.advance(0.1);
    EXPECT_FALSE(c.isInputBlocked());
}

TEST_F(VLMenusTest, ThePlaylistPopUpGivesTheKeyboardBackWhenItsMenuCloses)
{
    launch();
    VLMainController& c = controller();
    // As the button does when clicked: the notice, then its menu opens and closes.
    services.center.post(VLPopUpButtonWillPopUpNotification(),
                         QVariant::fromValue<QObject*>(c.popup));
    // Opening the menu must not lift the block that the notice set.
    open(c.popup->menu());
    ASSERT_TRUE(c.isInputBlocked());
    close(c.popup->menu());
    services.clock.advance(0.3);
    EXPECT_FALSE(c.isInputBlocked());
    // Typing shows that the keys really reach the search again, beyond the flag being cleared.
    type(QStringLiteral("neon"));
    EXPECT_EQ(c.searchString(), QStringLiteral("neon"));

    // The menu made anew for a rebuilt album index is heard too.
    c.clearSearchString();
    // The menu is fetched from the button again after this call, because the one closed above may
    // have been replaced.
    c.refreshPlaylistsMenu();
    services.center.post(VLPopUpButtonWillPopUpNotification(),
                         QVariant::fromValue<QObject*>(c.popup));
    close(c.popup->menu());
    services.clock.advance(0.3);
    EXPECT_FALSE(c.isInputBlocked());
}

TEST_F(VLMenusTest, AMenuClosedOverTheLyricsLeavesTheKeyboardWithThem)
{
    launch();
    VLMainController& c = controller();
    play();
    c.toggleLyrics();
    ASSERT_TRUE(c.isLyricsShown());
    open(c.statusMenu);
    close(c.statusMenu);
    // Long enough to end the block in the tests above. Here the lyrics still hold the keyboard, so
    // it must remain and the typed letter must not become a search.
    services.clock.advance(0.3);
    EXPECT_TRUE(c.isInputBlocked());
    type(QStringLiteral("x"));
    EXPECT_EQ(c.searchString(), QString());
}

TEST_F(VLMenusTest, TheStatusAndExtrasMenusShowTheMainMenusShortcuts)
{
    launch();
    VLMainController& c = controller();
    // Items are matched by their exact title. If two main menu items had the same one, the later
    // would replace the earlier in this map.
    QMap<QString, QKeySequence> mainShortcuts;
    for (const QAction* submenu : interface->mainMenu().actions())
        for (const QAction* item : submenu->menu()->actions())
            if (!item->isSeparator())
                mainShortcuts.insert(item->text(), item->shortcut());
    for (QMenu* menu : {c.statusMenu, c.appMenu()}) {
        const std::string title = menu->title().toStdString();
        // Counts the titles that matched. Without it, a menu with no title in common would pass,
        // having compared nothing.
        int shared = 0;
        for (const QAction* item : menu->actions())
            if (mainShortcuts.contains(item->text())) {
                EXPECT_EQ(item->shortcut(), mainShortcuts.value(item->text()))
                    << title << ": " << item->text().toStdString();
                ++shared;
            }
        EXPECT_GE(shared, 8) << title; // from "Clear Search" to "Quit Vellicor"
        struct Case {
            int tag;
            QKeySequence shortcut;
        };
        // These shortcuts are spelled out because the comparison above would also hold if both
        // menus had none.
        for (const Case& shown : {Case{14, QKeySequence(Qt::CTRL | Qt::Key_J)},
                                  Case{18, QKeySequence(Qt::CTRL | Qt::Key_O)},
                                  Case{19, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
                                  Case{20, QKeySequence(Qt::CTRL | Qt::Key_Comma)}})
            EXPECT_EQ(VLItemWithTag(menu, shown.tag)->shortcut(), shown.shortcut)
                << title << ": " << shown.tag;
    }
}
