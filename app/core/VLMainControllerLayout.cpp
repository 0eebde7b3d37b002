/*
 * Switches the main window between its full and compact forms, keeps the title bar controls
 * placed, and builds the context menus. Whether imageFlowView is hidden is the record of the
 * current form: toggleZoom flips it, while windowWillResize and willEnterFullscreen test it before
 * they call toggleZoom. The compact form also sets inputBlocked, which the title layout respects
 * and which timers lift through stopBlocking. Both track menu builders store their result in
 * mTracksMenu, so building one menu destroys the other.
 */
#include "VLMainController.h"
#include "browser/VLBrowserWindow.h"
#include "browser/VLImageFlowView.h"
#include "browser/VLNowPlayingBox.h"
#include "browser/VLSplitView.h"
#include "browser/VLTitleBarView.h"
#include "controls/VLAutoresizingView.h"
#include "controls/VLMenuItems.h"
#include "controls/VLPopUpButton.h"
#include "controls/VLSegmentedControl.h"
#include "controls/VLWindowButton.h"
#include "defaults/VLUserDefaults.h"
#include "images/VLImages.h"
#include "library/VLDataManager.h"
#include "player/VLPlayer.h"
#include "text/VLFormat.h"
#include "text/VLLocalized.h"
#include "time/VLClock.h"
#include "time/VLTimer.h"

#include <QAbstractButton>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

namespace
{
constexpr int kCompactHeight = 81;
// A proposed height up to 150 becomes 81, one from 151 to 250 becomes 250, and a larger one is
// kept.
constexpr int kSnapToCompactHeight = 150;
constexpr int kSnapToFullHeight = 250;
constexpr int kMinimumWidth = 400;
constexpr double kStopBlockingDelay = 0.5;
const QString kPreZoom = QStringLiteral("PreZoom");
} // namespace

// Moves the optional controls into the title bar and places them relative to the close button or
// the bar's size. Qt hides a widget when its parent changes, so the ones to be seen at once need
// show() after setParent().
void VLMainController::addWindowButtons()
{
    mainWin->setWindowTitle(QString());
    VLTitleBarView* titleBar = mainWin->titleBarView();
    const QRect f = titleBar->closeButton()->geometry();
    if (fullScreenButton) {
        fullScreenButton->setParent(titleBar);
        fullScreenButton->setGeometry(f.translated(17, 0));
        fullScreenButton->show();
    }
    if (snapback) {
        snapback->setParent(titleBar);
        snapback->setGeometry(f.translated(34, 0));
        snapback->hide();
    }
    if (popup) {
        popup->setParent(titleBar);
        popup->show();
    }
    if (lyricsButton) {
        lyricsButton->setParent(titleBar);
        lyricsButton->setGeometry(titleBar->width() - 20, f.y() - 1, f.width(), f.height() + 2);
        titleBar->setAutoresizingMask(lyricsButton, VLAutoresizingView::MinXMargin);
        lyricsButton->hide();
    }
    if (windowTitleField) {
        windowTitleField->setParent(titleBar);
        windowTitleField->move(windowTitleField->x(), titleBar->height() - 19);
        windowTitleField->hide();
    }
    // The unique connection keeps a second call of this method from making one click toggle the
    // lyrics twice.
    if (lyricsButton)
        connect(lyricsButton, &QAbstractButton::clicked, this, &VLMainController::toggleLyrics,
                Qt::UniqueConnection);
}

// Builds the menu in the order of the data manager's playlists, because popUpMenuItemSelected
// passes the chosen position straight back as a playlist index. The tag holds the playlist's ID
// instead, which makeTracksMenu compares with the one the player reports.
void VLMainController::refreshPlaylistsMenu()
{
    if (!popup || !mDataManager)
        return;
    auto* menu = new QMenu(QStringLiteral("Playlists"));
    for (const VLPlaylistRecord& playlist : mDataManager->playlists()) {
        // A smart playlist without a distinguished kind takes icon 1, a plain one icon 0; any
        // other playlist uses its own kind, so kind 4 loads playlistKind4.png.
        const qint64 kind = playlist.distinguishedKind == 0 && playlist.hasSmartInfo
                                ? 1
                                : playlist.distinguishedKind;
        QAction* item = menu->addAction(playlist.name);
        VLSetTag(item, int(playlist.playlistID));
        const QPixmap icon = VLImages::pixmapNamed(QStringLiteral("playlistKind%1.png").arg(kind));
        // A kind without an image leaves the item bare. The size is in device pixels: at a ratio
        // of 2 the icon is fitted into 32 by 32.
        if (!icon.isNull())
            item->setIcon(
                QIcon(icon.scaled(16 * icon.devicePixelRatio(), 16 * icon.devicePixelRatio(),
                                  Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    // As the menu's delegate the controller hears it close: the keyboard blocked while it
    // popped up comes back.
    connect(menu, &QMenu::aboutToHide, this, &VLMainController::menuDidClose);
    popup->setMenu(menu);
    // The selection is made after the new menu is in place, and before the resize, which measures
    // the selected title.
    popup->selectItemAtIndex(mDataManager->playlistIndex());
    resizePopUpMenu();
    if (mPlayer && mPlayer->currentPlaylistIsPartyShuffle())
        revealCurrentAlbum(false);
}

// Fits the button to its selected title and centres it. In a title bar 600 wide, a title of 74
// gives a width of 100 and an x of 300 - 50 = 250. With nothing selected the old geometry stays.
void VLMainController::resizePopUpMenu()
{
    if (!popup || popup->indexOfSelectedItem() < 0)
        return;
    QWidget* titleBar = mainWin->titleBarView();
    const int w = popup->fontMetrics().horizontalAdvance(popup->titleOfSelectedItem());
    const int width = w + 26;
    popup->setGeometry(titleBar->width() / 2 - width / 2, 1, width, 20);
    titleBar->update();
}

void VLMainController::popUpMenuItemSelected(int index)
{
    resizePopUpMenu();
    if (!mDataManager)
        return;
    mDataManager->applyFilterWithPlaylist(index);
    // The old album index belonged to the previous playlist, so the selection returns to the first
    // album once the filter is applied.
    imageFlowView->setSelectedIndex(0);
}

// Changes to the other form, judging the current one by imageFlowView. With fromSelf true the
// window's frame is left alone, because the caller is itself in the middle of a size change; with
// false this method restores or shrinks the frame too.
void VLMainController::toggleZoom(bool fromSelf)
{
    VLUserDefaults& defaults = mPlatform.defaults;
    const int h = VLNowPlayingBox::kHeight;
    if (imageFlowView->isHidden()) {
        // Leaving the compact form.
        if (modeControl) {
            modeControl->setSegmentCount(3);
            modeControl->setSegmentWidth(2, 30);
            modeControl->setImage(2, QStringLiteral("buttonInfo.png"));
            modeControl->setLabel(2, QStringLiteral("info"));
            modeControl->resize(modeControl->sizeHint());
        }
        // Shown before setFrame, so that a resize caused by it finds the full form and does not
        // toggle again. The compact branch hides the view ahead of its setFrame for the same
        // reason.
        imageFlowView->show();
        imageFlowView->setFocus(Qt::OtherFocusReason);
        if (!fromSelf)
            if (const std::optional<QRect> frame = defaults.frameForName(kPreZoom))
                mainWin->setFrame(*frame);
        // The box was out of sight before the window went compact, so it goes back just below the
        // content's bottom edge and the split view takes the whole height. Its timer and ticker
        // stop with it.
        if (boxHiddenBeforeCompact) {
            invalidateNowPlayingTimer();
            stopTicker();
            const QRect content = mainWin->contentView()->rect();
            if (nowPlayingBox)
                nowPlayingBox->move(0, content.height());
            if (splitView)
                splitView->setGeometry(0, 0, content.width(), content.height());
            nowPlayingBoxIsHidden = true;
        }
        if (splitView)
            splitView->hideList();
        // Removed only after the frame was read above; the next change to the compact form saves a
        // new one.
        defaults.removeObject(QStringLiteral("NSWindow Frame ") + kPreZoom);
        mainWin->setWindowTitle(QString());
        // The search title with its snapback button and the playlist pop-up share the middle of
        // the title bar, so just one of the two comes back.
        if (!mSearchString.isEmpty()) {
            if (windowTitleField)
                windowTitleField->show();
            if (snapback)
                snapback->show();
        } else if (popup) {
            popup->show();
        }
        mainWin->update();
        inputBlocked = false;
        return;
    }
    // Going compact.
    const QRect frame = mainWin->frame();
    // Saved even when fromSelf is true, so a later toggle that sets the frame itself has a size to
    // return to.
    defaults.saveFrame(kPreZoom, frame);
    // Leaving the compact form does not clear this flag, so a value from an earlier round has to
    // be reset here.
    boxHiddenBeforeCompact = false;
    // The compact form shows the now-playing box in any case. If it was hidden, the split view
    // gives up the box's height at the bottom, and the flag remembers to hide the box again on the
    // way back.
    if (nowPlayingBoxIsHidden) {
        const QRect content = mainWin->contentView()->rect();
        if (splitView)
            splitView->setGeometry(0, 0, content.width(), content.height() - h);
        if (nowPlayingBox)
            nowPlayingBox->move(0, content.height() - h);
        nowPlayingBoxIsHidden = false;
        boxHiddenBeforeCompact = true;
        restartNowPlayingTimer();
        startTicker();
    }
    imageFlowView->hide();
    if (modeControl) {
        // The third segment, info, exists just in the full form; the other branch adds it again
        // with its image and label.
        modeControl->setSegmentCount(2);
        modeControl->resize(modeControl->sizeHint());
    }
    // The casts give the list a single element type, which the loop needs to deduce it.
    for (QWidget* widget : {static_cast<QWidget*>(popup), static_cast<QWidget*>(windowTitleField),
                            static_cast<QWidget*>(snapback)})
        if (widget)
            widget->hide();
    mainWin->setWindowTitle(QStringLiteral("Vellicor"));
    if (!fromSelf)
        mainWin->setFrame(QRect(frame.x(), frame.y(), frame.width(), kCompactHeight));
    // Set last and left on for the compact form; the branch above clears it.
    inputBlocked = true;
}

void VLMainController::showHideSplitView()
{
    if (!splitView)
        return;
    // The list is filled while still hidden, so that it opens with the tracks of the current
    // selection. A selection without tracks gives an empty list. Hiding it loads nothing.
    if (splitView->isListViewHidden() && mDataManager) {
        mSongArray = mDataManager->tracksOfCurrentSelection().value_or(VLTrackList());
        updateTableView();
    }
    splitView->toggleHidden();
}

// Returns the size the window may take and changes its form when the height crosses a threshold. A
// proposal of 380 by 120 gives 400 by 81, 500 by 200 gives 500 by 250, and 500 by 300 stays.
// toggleZoom gets true because the returned size, not a saved frame, decides the window's height.
QSize VLMainController::windowWillResize(const QSize& proposed)
{
    QSize size(qMax(kMinimumWidth, proposed.width()), proposed.height());
    if (size.height() <= kSnapToCompactHeight) {
        if (!imageFlowView->isHidden())
            toggleZoom(true);
        size.setHeight(kCompactHeight);
    } else if (size.height() <= kSnapToFullHeight) {
        if (imageFlowView->isHidden())
            toggleZoom(true);
        size.setHeight(kSnapToFullHeight);
    }
    return size;
}

void VLMainController::windowDidResize()
{
    if (!mSearchString.isEmpty())
        resizeWindowTitleWidth();
    resizePopUpMenu();
}

// Writes the search title, at most 80 percent of the window's width, and puts the snapback button
// at its right. In a window 1000 wide a text of 300 gives a field at 500 - 150 - 10 = 340 with
// width 310, and the button at 650.
void VLMainController::resizeWindowTitleWidth()
{
    // The method ends by showing the field and the button, which the compact form keeps hidden, so
    // it must not run while input is blocked.
    if (inputBlocked || !windowTitleField || mSearchString.isEmpty())
        return;
    const int windowWidth = imageFlowView->window()->width();
    const int maximum = int(0.8 * windowWidth);
    const QString text = VLFormat(VLLocalized("Search result for %@ in %@"), mSearchString,
                                  popup ? popup->titleOfSelectedItem() : QString());
    const QFontMetrics metrics(windowTitleField->font());
    const QString shown = metrics.elidedText(text, Qt::ElideRight, maximum);
    const int t = qMin(maximum, metrics.horizontalAdvance(shown));
    // The search text itself in white, the rest in the field's colour.
    const auto html = [](const QString& plain) {
        // Escaping makes a search for "<b>" appear as typed, and the hard spaces keep rich text
        // from collapsing or wrapping at blanks.
        return plain.toHtmlEscaped().replace(u' ', QStringLiteral("&nbsp;"));
    };
    // The surrounding blanks keep a short search such as "a" from matching inside another word. If
    // shortening has cut the search text, nothing matches and the whole title keeps the field's
    // colour.
    const QString marked = u' ' + mSearchString + u' ';
    const qsizetype at = shown.indexOf(marked);
    windowTitleField->setTextFormat(Qt::RichText);
    windowTitleField->setAlignment(Qt::AlignCenter);
    windowTitleField->setText(
        at < 0 ? html(shown)
               : html(shown.left(at)) +
                     QStringLiteral("<span style=\"color:white\">%1</span>").arg(html(marked)) +
                     html(shown.mid(at + marked.size())));
    windowTitleField->setGeometry(windowWidth / 2 - t / 2 - 10, windowTitleField->y(), t + 10,
                                  windowTitleField->height());
    if (snapback)
        snapback->move(windowWidth / 2 + t / 2, snapback->y());
    windowTitleField->show();
    if (snapback)
        snapback->show();
    mainWin->titleBarView()->update();
}

void VLMainController::willEnterFullscreen(bool entering)
{
    // Leaving the compact form unblocks the keyboard: the block is set after it.
    if (imageFlowView->isHidden())
        toggleZoom(true);
    inputBlocked = true;
    // A visible box has its timer stopped on entering full screen and restarted on leaving; a
    // hidden one needs neither.
    if (!nowPlayingBoxIsHidden) {
        if (entering)
            invalidateNowPlayingTimer();
        else
            restartNowPlayingTimer();
    }
    // A delay still running, from here or from menuDidClose, would end the new block too early, so
    // it is cancelled first.
    if (mStopBlockingTimer)
        mStopBlockingTimer->invalidate();
    mStopBlockingTimer =
        mPlatform.clock.performAfterDelay(kStopBlockingDelay, [this] { stopBlocking(); });
}

// Adds a submenu with a play or queue item and one item per track. Tags tell submenuItemSelected
// what was chosen: -1 on the submenu's own item, 0 on the first entry, and the list position on
// each track. The list's name travels in the submenu's object name.
QMenu* VLMainController::makeAllTracksMenu(QMenu* menu, const QString& title,
                                           const QString& listName,
                                           const std::optional<VLTrackList>& tracks)
{
    // A submenu's title is its item's text in Qt: the list's name goes into its object name.
    QMenu* submenu = menu->addMenu(title);
    submenu->setObjectName(listName);
    QAction* all = submenu->menuAction();
    VLSetTag(all, -1);
    // Disabling the submenu's own item closes off everything inside it, so the entries need no
    // check of their own.
    all->setEnabled(playerOffersJukebox); // played through the temporary playlist
    connect(all, &QAction::triggered, this, [this, all] { submenuItemSelected(all); });
    QAction* first =
        submenu->addAction(jukeboxMode ? VLLocalized("Queue All") : VLLocalized("Play All"));
    VLSetTag(first, 0);
    connect(first, &QAction::triggered, this, [this, first] { submenuItemSelected(first); });
    submenu->addSeparator();
    const VLTrackList list = tracks.value_or(VLTrackList());
    for (int i = 0; i < list.size(); ++i) {
        // A null track still gets a row, with an empty name, so that tags stay equal to list
        // positions.
        QAction* item = submenu->addAction(list[i] ? list[i]->name() : QString());
        VLSetTag(item, i);
        connect(item, &QAction::triggered, this, [this, item] { submenuItemSelected(item); });
    }
    return submenu;
}

// Builds the menu of tracks for the current selection. The result belongs to mTracksMenu and is
// valid until this method or makeTrackListMenu runs again; the tracks themselves are listed just
// when the list view is hidden.
QMenu* VLMainController::makeTracksMenu()
{
    mTracksMenu = std::make_unique<QMenu>();
    QMenu* menu = mTracksMenu.get();
    if (isListViewHidden()) {
        refillSongArray();
        // The playing track is marked only if the chosen playlist is the one being played, since
        // the same track can be in several. Otherwise the ID stays empty and no item is checked.
        const bool samePlaylist = mPlayer && !mPlayer->isStopped() && popup &&
                                  popup->selectedItem() &&
                                  VLTag(popup->selectedItem()) == mPlayer->currentPlaylistID();
        const QString playing = samePlaylist ? mPlayer->currentTrackPersistentID() : QString();
        for (int i = 0; i < mSongArray.size(); ++i) {
            const VLTrackRef& track = mSongArray[i];
            QAction* item = menu->addAction(track ? track->name() : QString());
            VLSetTag(item, i);
            item->setEnabled(playerOffersJukebox);
            connect(item, &QAction::triggered, this, [this, item] { songSelected(item); });
            if (track && !playing.isEmpty() && track->persistentID() == playing) {
                item->setCheckable(true);
                item->setChecked(true);
                item->setIcon(VLImages::iconNamed(QStringLiteral("contextualMenuSpeaker.png")));
            }
        }
        menu->setTitle(QStringLiteral("Tracks"));
        menu->addSeparator();
    }
    if (!mDataManager)
        return menu;
    makeAllTracksMenu(menu, VLLocalized("All by Artist"), QStringLiteral("artist"),
                      mDataManager->allTracksByArtist());
    // With the first entry of the pop-up selected, or none, the album submenu is left out.
    if (popup && popup->indexOfSelectedItem() > 0)
        makeAllTracksMenu(menu, VLLocalized("All by Album"), QStringLiteral("album"),
                          mDataManager->allTracksByAlbum());
    return menu;
}

// Builds the list view's menu. The two queue items are missing only when the player offers the
// jukebox but its mode is off.
QMenu* VLMainController::makeTrackListMenu()
{
    mTracksMenu = std::make_unique<QMenu>();
    QMenu* menu = mTracksMenu.get();
    // A player that cannot hold the queue shows the two items disabled, so that it is plain why.
    if (jukeboxMode || !playerOffersJukebox) {
        QAction* next = menu->addAction(VLLocalized("Play Next"));
        connect(next, &QAction::triggered, this, &VLMainController::playSelectedNextInJukebox);
        QAction* queue = menu->addAction(VLLocalized("Queue Song"));
        connect(queue, &QAction::triggered, this, &VLMainController::queueSelectedSong);
        for (QAction* item : {next, queue})
            item->setEnabled(playerOffersJukebox);
        menu->addSeparator();
    }
    if (!mDataManager)
        return menu;
    makeAllTracksMenu(menu, VLLocalized("All by Artist"), QStringLiteral("artist"),
                      mDataManager->allTracksByArtist());
    makeAllTracksMenu(menu, VLLocalized("All by Album"), QStringLiteral("album"),
                      mDataManager->allTracksByAlbum());
    return menu;
}

// popup() returns at once while the menu stays open, which is why a member owns it and not this
// method. Without an event the menu opens at the mouse pointer.
void VLMainController::showMenu(QMouseEvent* event)
{
    QMenu* menu = makeTrackListMenu();
    menu->popup(event ? event->globalPosition().toPoint() : QCursor::pos());
}

void VLMainController::popupTracksMenu(QMouseEvent* event)
{
    QMenu* menu = makeTracksMenu();
    menu->popup(event ? event->globalPosition().toPoint() : QCursor::pos());
}

void VLMainController::popupAppMenu(QMouseEvent* event)
{
    if (!mAppMenu)
        return;
    // This menu is kept between openings, so the item is brought in line with the search text
    // before each one.
    if (QAction* clearSearch = VLItemWithTag(mAppMenu.get(), 1))
        clearSearch->setEnabled(!mSearchString.isEmpty());
    mAppMenu->popup(event ? event->globalPosition().toPoint() : QCursor::pos());
}
