/*
 * Brings the menus up to date at the moment they open. menuDidBeginTracking decides which kind of
 * menu it is and passes it to updateMainMenu or updateStatusMenu, which set titles, marks and
 * enabled states from the player, the search and the jukebox mode. Both rebuild their upcoming
 * tracks from the same list, while makeDockMenu supplies a fresh copy of the playback controls.
 * Items are found by tag or position, so these numbers must agree with the menus' definitions.
 * Closing a menu starts the delay that ends the keyboard block.
 */
#include "VLMainController.h"
#include "browser/VLBrowserWindow.h"
#include "controls/VLMenuItems.h"
#include "controls/VLPopUpButton.h"
#include "defaults/VLUserDefaults.h"
#include "notifications/VLNotification.h"
#include "player/VLPlayer.h"
#include "text/VLLocalized.h"
#include "time/VLClock.h"
#include "time/VLTimer.h"

#include <QMenu>
#include <QMenuBar>

namespace
{
constexpr double kMenuCloseUnblockDelay = 0.25;

// Gives null for a position outside the bar and for an entry without a submenu, so callers test
// the result before use.
QMenu* submenuAt(const QMenuBar* bar, int index)
{
    const QList<QAction*> menus = bar->actions();
    return index >= 0 && index < menus.size() ? menus[index]->menu() : nullptr;
}

// Like the two helpers below, accepts null, so a tag the menu lacks can be looked up and passed on
// without a test.
void setTitle(QAction* item, const QString& title)
{
    if (item)
        item->setText(title);
}

void setEnabled(QAction* item, bool enabled)
{
    if (item)
        item->setEnabled(enabled);
}

void setState(QAction* item, bool on)
{
    if (item) {
        // An action must be checkable before its check mark can show.
        item->setCheckable(true);
        item->setChecked(on);
    }
}

// Tags 6, 7 and 8 are repeat off, all and one: only the player's mode is on.
void setRepeatMarks(const QMenu* menu, int repeatMode)
{
    // Mode 1 checks tag 7 and clears 6 and 8.
    for (int tag = 6; tag <= 8; ++tag)
        setState(VLItemWithTag(menu, tag), tag == repeatMode + 6);
}
} // namespace

// True just for menus that hang directly on the menu bar; a submenu deeper down is not in the
// bar's own actions.
bool VLMainController::isMainMenu(const QMenu* menu) const
{
    if (!mainMenu || !menu)
        return false;
    return mainMenu->actions().contains(menu->menuAction());
}

QStringList VLMainController::upcomingTracks() const
{
    if (!mPlayer)
        return {};
    return mPlayer->upcomingTracksOfPlaylist(popup ? popup->indexOfSelectedItem() : 0);
}

// Each call deletes the copy made by the one before, so the returned pointer holds until the next
// call. It is null when there is no dockMenu.
QMenu* VLMainController::applicationDockMenu()
{
    mDockMenuCopy.reset(makeDockMenu(nullptr));
    return mDockMenuCopy.get();
}

// Works on a copy because the stopped state removes items, which must still be there when the next
// copy is made during playback. The copy belongs to the given parent, or to the caller when that
// is null.
QMenu* VLMainController::makeDockMenu(QWidget* parent)
{
    if (!dockMenu)
        return nullptr;
    QMenu* menu = VLCopyMenu(dockMenu, parent);
    menu->setTitle(VLLocalized("Controls"));
    const bool stopped = !mPlayer || mPlayer->isStopped();
    if (stopped) {
        setTitle(VLItemWithTag(menu, 12), VLLocalized("Play"));
        setEnabled(VLItemWithTag(menu, 13), false);
        setEnabled(VLItemWithTag(menu, 14), false);
        // Several items can share a tag, so each tag is looked up again until none is left.
        for (int tag : {0, 1, 2, 3, 5})
            while (QAction* item = VLItemWithTag(menu, tag))
                menu->removeAction(item);
        setEnabled(VLItemWithTag(menu, 16), false);
    } else {
        setTitle(VLItemWithTag(menu, 12),
                 mPlayer->isPlaying() ? VLLocalized("Pause") : VLLocalized("Play"));
        setEnabled(VLItemWithTag(menu, 13), true);
        setEnabled(VLItemWithTag(menu, 14), true);
        // The now-playing titles and "Reveal Current Album" reveal the album.
        const bool revealable = playerSharesLibrary || followedAlbumIndex() >= 0;
        for (int tag : {1, 2, 3, 16})
            setEnabled(VLItemWithTag(menu, tag), revealable);
    }
    // Without a player the mode counts as 0, which marks repeat off.
    setRepeatMarks(menu, mPlayer ? mPlayer->repeatMode() : 0);
    setState(VLItemWithTag(menu, 10), mPlayer && mPlayer->shuffle());
    return menu;
}

void VLMainController::menuDidBeginTracking(const VLNotification& notification)
{
    // Anything in the notification that is not a menu becomes null here and is ignored.
    auto* menu = qobject_cast<QMenu*>(notification.object.value<QObject*>());
    if (!menu)
        return;
    const bool main = isMainMenu(menu);
    // Apart from the bar's menus, only the status menu and one titled "Extras" are handled; other
    // menus open unchanged.
    if (!main && menu != statusMenu && menu->title() != QLatin1String("Extras"))
        return;
    const QString browserTitle =
        mainWin && mainWin->isVisible() ? VLLocalized("Hide Browser") : VLLocalized("Show Browser");
    if (main)
        updateMainMenu(browserTitle);
    else
        updateStatusMenu(menu, browserTitle);
}

void VLMainController::updateMainMenu(const QString& browserTitle)
{
    // The bar's menus are found by position: 3 holds the controls, 4 the jukebox and 5 the window
    // items. Inserting a menu ahead of them shifts these numbers.
    if (QMenu* window = submenuAt(mainMenu, 5)) {
        setTitle(VLItemAtIndex(window, 0), browserTitle);
        setState(VLItemAtIndex(window, 2), floating);
    }
    if (QMenu* controls = submenuAt(mainMenu, 3)) {
        const bool stopped = !mPlayer || mPlayer->isStopped();
        setTitle(VLItemWithTag(controls, 2), mPlayer && mPlayer->isPlaying()
                                                 ? VLLocalized("Pause                  space")
                                                 : VLLocalized("Play                  space"));
        setEnabled(VLItemWithTag(controls, 3), !stopped);
        setEnabled(VLItemWithTag(controls, 4), !stopped);
        setEnabled(VLItemWithTag(controls, 1), !mSearchString.isEmpty());
        setEnabled(VLItemWithTag(controls, 20), false);
        setState(VLItemWithTag(controls, 5), mPlayer && mPlayer->shuffle());
        setRepeatMarks(controls, mPlayer ? mPlayer->repeatMode() : 0);
        setState(VLItemWithTag(controls, 10), mPlayer && mPlayer->muted());
    }
    QMenu* jukebox = submenuAt(mainMenu, 4);
    if (!jukebox)
        return;
    // The permanent items carry negative tags, which is how the clean-up below spares them.
    setState(VLItemWithTag(jukebox, -14), jukeboxMode);
    setEnabled(VLItemWithTag(jukebox, -14), playerOffersJukebox);
    const QStringList upcoming = upcomingTracks();
    // The items tagged 0 or more are the ones built at the last opening.
    for (QAction* item : jukebox->actions())
        if (VLTag(item) >= 0) {
            // actions() returns a copy of the list, so items can be removed during the loop. They
            // leave the menu at once but are destroyed later, when no signal of theirs can still
            // be running.
            jukebox->removeAction(item);
            item->deleteLater();
        }
    setEnabled(VLItemWithTag(jukebox, -15), !upcoming.isEmpty());
    if (upcoming.isEmpty())
        return;
    // Position is both the place in the menu and the tag, starting after the first two items.
    // Three tracks take 2, 3 and 4 and the separator takes 5, so its tag also gets it removed at
    // the next opening.
    int position = 2;
    for (const QString& entry : upcoming) {
        auto* item = new QAction(entry, jukebox);
        VLSetTag(item, position);
        connect(item, &QAction::triggered, this, [this, item] { playUpcoming(item); });
        jukebox->insertAction(VLItemAtIndex(jukebox, position), item);
        ++position;
    }
    auto* separator = new QAction(jukebox);
    separator->setSeparator(true);
    VLSetTag(separator, position);
    jukebox->insertAction(VLItemAtIndex(jukebox, position), separator);
}

// Updates the menu being opened. The browser title is also set in statusMenu when another menu
// opens; the remaining states go to the opened one alone.
void VLMainController::updateStatusMenu(QMenu* menu, const QString& browserTitle)
{
    setTitle(VLItemWithTag(statusMenu, 2), browserTitle);
    if (menu != statusMenu)
        setTitle(VLItemWithTag(menu, 2), browserTitle);
    setState(VLItemWithTag(menu, 3), floating);
    setState(VLItemWithTag(menu, 14), jukeboxMode);
    setEnabled(VLItemWithTag(menu, 14), playerOffersJukebox);
    if (QAction* desktop = VLItemWithTag(menu, 11))
        setState(VLItemWithTag(desktop->menu(), 0),
                 mPlatform.defaults.boolForKey(QStringLiteral("DeskArtEnabled")));
    // The Dock menu has no Dock here: the tray menus offer it as a submenu.
    if (QAction* controls = VLItemWithTag(menu, 22)) {
        // The copy is rebuilt at each opening so that it shows the player's present state. The old
        // one is destroyed later, not while it is still attached to the item.
        if (QMenu* old = controls->menu())
            old->deleteLater();
        controls->setMenu(makeDockMenu(menu));
    }
    QAction* upcomingItem = VLItemWithTag(menu, 15);
    if (!upcomingItem)
        return;
    const QStringList upcoming = upcomingTracks();
    // With nothing upcoming the item is disabled and the method stops here, leaving any earlier
    // submenu attached but out of reach.
    upcomingItem->setEnabled(!upcoming.isEmpty());
    if (upcoming.isEmpty())
        return;
    // A fresh submenu each time; the one of the last opening goes with the next event turn.
    if (QMenu* old = upcomingItem->menu())
        old->deleteLater();
    auto* submenu = new QMenu(QString(), menu);
    for (int i = 0; i < upcoming.size(); ++i) {
        QAction* item = submenu->addAction(upcoming[i]);
        // Counting from 2 gives the first track the same tag as in the jukebox menu, because both
        // go to playUpcoming.
        VLSetTag(item, i + 2);
        connect(item, &QAction::triggered, this, [this, item] { playUpcoming(item); });
    }
    submenu->addSeparator();
    connect(submenu->addAction(VLLocalized("Clear Queue")), &QAction::triggered, this,
            &VLMainController::clearQueue);
    upcomingItem->setMenu(submenu);
}

// Ends the keyboard block shortly after a menu closes, not at once. The timer is shared with
// willEnterFullscreen, so a pending one is cancelled and the latest call decides when stopBlocking
// runs.
void VLMainController::menuDidClose()
{
    if (mStopBlockingTimer)
        mStopBlockingTimer->invalidate();
    mStopBlockingTimer =
        mPlatform.clock.performAfterDelay(kMenuCloseUnblockDelay, [this] { stopBlocking(); });
}
