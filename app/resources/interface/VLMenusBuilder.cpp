/*
 * Builds the status menu, the Dock menu template and the main menu bar, whose items call into the
 * controller or the application. Small helpers create a tagged item and connect its trigger, so
 * the one long method reads as a list of menu entries. The interface object owns the menus through
 * unique pointers, while the controller gets a plain pointer to each one as it is finished. The
 * status menu comes first because the main menu reuses one of its actions, and shortcuts are
 * copied once both exist. The controller and the browser window must exist before the build
 * starts.
 */
#include "VLMainInterface.h"
#include "application/VLApplication.h"
#include "browser/VLBrowserWindow.h"
#include "browser/VLEmptyStateView.h"
#include "controls/VLMenuItems.h"
#include "controls/VLMenuLevelIndicator.h"
#include "core/VLMainController.h"
#include "defaults/VLUserDefaults.h"
#include "preferences/VLPrefsWindow.h"

#include <QMenu>
#include <QMenuBar>
#include <QWidgetAction>
#include <utility>

namespace
{

// The menu owns the new action; it is returned so that the caller can connect it. Tags are not
// unique across menus: 1 is Clear Search in the status menu and By Album in the Sort menu.
QAction* item(QMenu* menu, const QString& title, int tag, bool checkable = false)
{
    QAction* action = menu->addAction(title);
    VLSetTag(action, tag);
    action->setCheckable(checkable);
    return action;
}

void separator(QMenu* menu, int tag = 0)
{
    VLSetTag(menu->addSeparator(), tag);
}

// A sort order item: a click on the item already on changes nothing (the menu has unchecked it
// by the time it triggers).
void connectSort(QAction* action, VLMainController* controller, bool byAlbum)
{
    // `checked` is the state after the click, so `!checked` hands over the state before it: a
    // click on an unticked album item arrives as true and calls sortByAlbum(false), while a click
    // on a ticked one calls sortByAlbum(true).
    QObject::connect(action, &QAction::triggered, controller, [controller, byAlbum](bool checked) {
        if (byAlbum)
            controller->sortByAlbum(!checked);
        else
            controller->sortByArtist(!checked);
    });
}

// A repeat item (tag 6, 7 or 8): the controller reads the item's state before the click, which
// the menu has flipped by the time it triggers.
void connectRepeat(QAction* action, VLMainController* controller)
{
    QObject::connect(action, &QAction::triggered, controller, [controller, action](bool checked) {
        // setChecked emits toggled but not triggered, so putting the tick back does not run this
        // slot again. It has to come before setRepeatMode, which gets the action itself rather
        // than a value.
        action->setChecked(!checked);
        controller->setRepeatMode(action);
    });
}

// The controller is the context object, so the connection ends when it is destroyed. The slot may
// take the new checked state or no argument at all, as connect drops what the lambda does not
// accept. Returning the action lets the caller go on with it, as Clear Queue does with setEnabled.
template<typename Slot> QAction* wire(QAction* action, VLMainController* controller, Slot slot)
{
    QObject::connect(action, &QAction::triggered, controller, slot);
    return action;
}

} // namespace

void VLMainInterface::buildMenus()
{
    VLMainController& c = *mController;
    // The lambdas copy this plain pointer, so it has to stay valid for as long as the menu items
    // can be triggered.
    VLMainController* pc = mController.get();
    VLApplication* application = &mApplication;
    VLUserDefaults* defaults = &mPlatform.defaults;
    const QString showBrowser = QObject::tr("Show Browser");

    // The status menu: the rating at the top (left out of the "Extras" copy).
    mStatusMenu = std::make_unique<QMenu>(QStringLiteral("statusMenu"));
    QMenu* status = mStatusMenu.get();
    status->setWindowTitle(QStringLiteral("Vellicor status menu"));
    // The widget action is a child of the menu and takes ownership of the indicator, so both go
    // when the status menu goes, and c.menuLevelIndicator is valid no longer than that.
    auto* ratingItem = new QWidgetAction(status);
    auto* rating = new VLMenuLevelIndicator;
    rating->setFixedSize(65, 11);
    ratingItem->setDefaultWidget(rating);
    status->addAction(ratingItem);
    c.menuLevelIndicator = rating;
    QObject::connect(rating, &VLLevelIndicator::valueChanged, &c,
                     [&c, rating] { c.setTrackRating(rating); });
    wire(item(status, QObject::tr("Clear Search"), 1), pc, [pc] { pc->clearSearchString(); });
    wire(item(status, showBrowser, 2), pc, [pc] { pc->toggleMain(); });
    wire(item(status, QObject::tr("Float on Top"), 3, true), pc, [pc] { pc->toggleFloater(); });
    separator(status);
    connectSort(item(status, QObject::tr("Sort by Artist"), 6, true), pc, false);
    connectSort(item(status, QObject::tr("Sort by Album"), 7, true), pc, true);
    separator(status);
    QMenu* desktop = status->addMenu(QObject::tr("Desktop"));
    // The tag goes on the submenu's own action, the entry seen in the status menu. The items
    // inside the submenu start a new series at 0.
    VLSetTag(desktop->menuAction(), 11);
    QAction* deskArt = item(desktop, QObject::tr("Desktop Art"), 0, true);
    // setChecked does not emit triggered, so showing the stored state neither writes the setting
    // nor calls toggleDeskArt.
    deskArt->setChecked(defaults->boolForKey(QStringLiteral("DeskArtEnabled")));
    wire(deskArt, pc, [pc, defaults](bool on) {
        defaults->setBool(QStringLiteral("DeskArtEnabled"), on);
        pc->toggleDeskArt(on);
    });
    QAction* trackInfo = item(desktop, QObject::tr("Show Track Info"), 1, true);
    trackInfo->setChecked(true);
    wire(trackInfo, pc, [pc](bool on) { pc->showHideDeskArtTrackInfo(on); });
    wire(item(desktop, QObject::tr("Floating Info Window"), 2), pc,
         [pc] { pc->performHotkeyAction(QStringLiteral("Info")); });
    QAction* statusJukeboxMode = wire(item(status, QObject::tr("Jukebox Mode"), 14, true), pc,
                                      [pc] { pc->toggleJukeboxMode(); });
    // Items whose submenus are made anew at each opening: the upcoming tracks, and the Dock
    // menu's place on this desktop, built from its template.
    item(status, QObject::tr("Upcoming Tracks"), 15)->setMenu(new QMenu(status));
    // QAction::setMenu does not take ownership, so the status menu is made the parent that deletes
    // the submenu.
    item(status, QObject::tr("Controls"), 22)->setMenu(new QMenu(status));
    separator(status);
    QAction* statusOpenLibrary =
        wire(item(status, QObject::tr("Open Library..."), 18), pc, [pc] { pc->openLibrary(); });
    // One action serves two menus: it belongs to the status menu and is added again to the
    // application menu below, so its text, shortcut and enabled state are shared.
    mAddToLibrary = item(status, QObject::tr("Add to Library..."), 19);
    mAddToLibrary->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    QAction* statusPrefs =
        wire(item(status, QObject::tr("Preferences..."), 20), pc, [pc] { pc->togglePrefsPanel(); });
    wire(item(status, QObject::tr("About Vellicor"), 23), pc, [pc] { pc->toggleAboutPanel(); });
    QAction* statusQuit = item(status, QObject::tr("Quit Vellicor"), 21);
    QObject::connect(statusQuit, &QAction::triggered, [application] { application->terminate(0); });
    c.statusMenu = status;
    connectMenuTracking(status);

    // The Dock menu template: now playing, repeat, shuffle, transport, mute.
    mDockMenu = std::make_unique<QMenu>(QStringLiteral("dockMenu"));
    QMenu* dock = mDockMenu.get();
    item(dock, QObject::tr("Now Playing:"), 0)->setEnabled(false);
    for (int tag : {1, 2, 3})
        wire(item(dock, QString(), tag), pc, [pc] { pc->revealCurrentAlbum(false); });
    separator(dock, 5);
    // Tags 6, 7 and 8 are the same in the Controls menu, so setRepeatMode can be given an item
    // from either menu.
    connectRepeat(item(dock, QObject::tr("Repeat Off"), 6, true), pc);
    connectRepeat(item(dock, QObject::tr("Repeat All"), 7, true), pc);
    connectRepeat(item(dock, QObject::tr("Repeat One"), 8, true), pc);
    separator(dock, 9);
    wire(item(dock, QObject::tr("Shuffle"), 10, true), pc, [pc] { pc->toggleShuffle(); });
    separator(dock, 11);
    wire(item(dock, QObject::tr("Play"), 12), pc, [pc] { pc->playPause(); });
    wire(item(dock, QObject::tr("Next Track"), 13), pc, [pc] { pc->nextTrack(); });
    wire(item(dock, QObject::tr("Previous Track"), 14), pc, [pc] { pc->previousTrack(); });
    wire(item(dock, QObject::tr("Mute"), 15, true), pc, [pc] { pc->mute(); });
    // Tags do not follow the position here: separator 17 stands above item 16, so an entry has to
    // be found by its tag and not by counting.
    separator(dock, 17);
    wire(item(dock, QObject::tr("Reveal Current Album"), 16), pc,
         [pc] { pc->revealCurrentAlbum(false); });
    c.dockMenu = dock;

    // The main menu. Positions: 0 application, 1 edit, 2 sort, 3 controls, 4 jukebox, 5 window,
    // 6 help.
    mMainMenu = std::make_unique<QMenuBar>();
    QMenuBar* bar = mMainMenu.get();
    QMenu* app = bar->addMenu(QStringLiteral("Vellicor"));
    wire(item(app, QObject::tr("About Vellicor"), 0), pc, [pc] { pc->toggleAboutPanel(); });
    QAction* prefs = item(app, QObject::tr("Preferences..."), 0);
    prefs->setShortcut(QKeySequence(QStringLiteral("Ctrl+,")));
    wire(prefs, pc, [pc] { pc->togglePrefsPanel(); });
    separator(app);
    QAction* openLibrary = item(app, QObject::tr("Open Library..."), 0);
    openLibrary->setShortcut(QKeySequence::Open);
    wire(openLibrary, pc, [pc] { pc->openLibrary(); });
    app->addAction(mAddToLibrary);
    separator(app);
    QAction* quit = item(app, QObject::tr("Quit Vellicor"), 0);
    quit->setShortcut(QKeySequence::Quit);
    QObject::connect(quit, &QAction::triggered, [application] { application->terminate(0); });
    QMenu* edit = bar->addMenu(QObject::tr("Edit"));
    wire(item(edit, QObject::tr("Copy Track Name"), 0), pc, [pc] { pc->copyTrackName(); });
    QMenu* sort = bar->addMenu(QObject::tr("Sort"));
    connectSort(item(sort, QObject::tr("By Artist"), 0, true), pc, false);
    connectSort(item(sort, QObject::tr("By Album"), 1, true), pc, true);
    QMenu* controls = bar->addMenu(QObject::tr("Controls"));
    wire(item(controls, QObject::tr("Clear Search"), 1), pc, [pc] { pc->clearSearchString(); });
    // The spaces and the key name are part of the title. No key sequence is set on this action, so
    // the text triggers nothing by itself.
    wire(item(controls, QObject::tr("Play                  space"), 2), pc,
         [pc] { pc->playPause(); });
    wire(item(controls, QObject::tr("Next Track"), 3), pc, [pc] { pc->nextTrack(); });
    wire(item(controls, QObject::tr("Previous Track"), 4), pc, [pc] { pc->previousTrack(); });
    separator(controls, 9);
    wire(item(controls, QObject::tr("Shuffle"), 5, true), pc, [pc] { pc->toggleShuffle(); });
    connectRepeat(item(controls, QObject::tr("Repeat Off"), 6, true), pc);
    connectRepeat(item(controls, QObject::tr("Repeat All"), 7, true), pc);
    connectRepeat(item(controls, QObject::tr("Repeat One"), 8, true), pc);
    wire(item(controls, QObject::tr("Mute"), 10, true), pc, [pc] { pc->mute(); });
    item(controls, QObject::tr("Rating"), 20)->setEnabled(false);
    QMenu* jukebox = bar->addMenu(QObject::tr("Jukebox"));
    QAction* jukeboxMode = item(jukebox, QObject::tr("Jukebox Mode"), -14, true);
    jukeboxMode->setShortcut(QKeySequence(QStringLiteral("Ctrl+J")));
    wire(jukeboxMode, pc, [pc] { pc->toggleJukeboxMode(); });
    // wire returns the action, so it can be disabled at once. The connection stays and takes
    // effect as soon as the item is enabled.
    wire(item(jukebox, QObject::tr("Clear Queue"), -15), pc, [pc] {
        pc->clearQueue();
    })->setEnabled(false);
    QMenu* windowMenu = bar->addMenu(QObject::tr("Window"));
    wire(item(windowMenu, showBrowser, 0), pc, [pc] { pc->toggleMain(); });
    separator(windowMenu, -1);
    wire(item(windowMenu, QObject::tr("Float on Top"), 0, true), pc, [pc] { pc->toggleFloater(); });
    QAction* lyrics = item(windowMenu, QObject::tr("Lyrics"), -2);
    lyrics->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    wire(lyrics, pc, [pc] { pc->toggleLyrics(); });
    QMenu* help = bar->addMenu(QObject::tr("Help"));
    wire(item(help, QObject::tr("Vellicor Home Page"), -1), pc, [pc] { pc->buttonClicked(); });
    // QT_TR_NOOP only marks the strings for the translation tools; the lookup happens in the loop.
    // The array index becomes the tag and so the number passed to openURL, for example 2 for the
    // Last.fm dashboard, which means that reordering this list changes which number each page
    // sends.
    const char* const pages[] = {QT_TR_NOOP("Vellicor Support"), QT_TR_NOOP("Vellicor Forum"),
                                 QT_TR_NOOP("Your Last.fm Dashboard"), QT_TR_NOOP("Join Last.fm")};
    for (int tag = 0; tag < 4; ++tag) {
        QAction* page = item(help, QObject::tr(pages[tag]), tag);
        wire(page, pc, [pc, page] { pc->openURL(VLTag(page)); });
    }
    for (QMenu* menu : {app, edit, sort, controls, jukebox, windowMenu, help})
        connectMenuTracking(menu);
    c.mainMenu = bar;
    // The status menu's items show the shortcuts of their twins in the main menu.
    const std::pair<QAction*, const QAction*> twins[] = {{statusOpenLibrary, openLibrary},
                                                         {statusPrefs, prefs},
                                                         {statusQuit, quit},
                                                         {statusJukeboxMode, jukeboxMode}};
    // This copies the key sequences as they are now, so it has to follow the setShortcut calls
    // above. The status menu's Jukebox Mode, for instance, gets Ctrl+J; a later change to the main
    // item would not reach it.
    for (const auto& [statusItem, mainItem] : twins)
        statusItem->setShortcut(mainItem->shortcut());
    // The menu bar is not shown in the browser's frameless window; its shortcuts work there.
    for (QAction* shortcut : {prefs, openLibrary, quit, mAddToLibrary, jukeboxMode, lyrics})
        mBrowserWindow->addAction(shortcut);
    // The view gets the same action objects as the menus, so triggering them from there runs the
    // same slots. The browser window does not own them either: QWidget::addAction leaves actions
    // with their parents.
    mBrowserWindow->emptyStateView->setActions(openLibrary, mAddToLibrary);
}
