#include "VLMainInterface.h"
#include "application/VLApplication.h"
#include "browser/VLBrowserWindow.h"
#include "controls/VLMenuItems.h"
#include "controls/VLMenuLevelIndicator.h"
#include "core/VLMainController.h"
#include "preferences/VLPrefsWindow.h"

#include <QMenu>
#include <QMenuBar>
#include <QWidgetAction>

namespace
{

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
    QObject::connect(action, &QAction::triggered, controller, [controller, byAlbum](bool checked) {
        if (byAlbum)
            controller->sortByAlbum(!checked);
        else
            controller->sortByArtist(!checked);
    });
}

} // namespace

void VLMainInterface::buildMenus()
{
    VLMainController& c = *mController;
    VLApplication* application = &mApplication;
    const QString showBrowser = QObject::tr("Show Browser");

    // The status menu: the rating at the top (left out of the "Extras" copy).
    mStatusMenu = std::make_unique<QMenu>(QStringLiteral("statusMenu"));
    QMenu* status = mStatusMenu.get();
    auto* ratingItem = new QWidgetAction(status);
    auto* rating = new VLMenuLevelIndicator;
    rating->setFixedSize(65, 11);
    ratingItem->setDefaultWidget(rating);
    status->addAction(ratingItem);
    c.menuLevelIndicator = rating;
    QObject::connect(item(status, QObject::tr("Clear Search"), 1), &QAction::triggered, &c,
                     [&c] { c.clearSearchString(); });
    QObject::connect(item(status, showBrowser, 2), &QAction::triggered, &c,
                     [&c] { c.toggleMain(); });
    item(status, QObject::tr("Float on Top"), 3, true);
    separator(status);
    connectSort(item(status, QObject::tr("Sort by Artist"), 6, true), &c, false);
    connectSort(item(status, QObject::tr("Sort by Album"), 7, true), &c, true);
    separator(status);
    QMenu* more = status->addMenu(QObject::tr("Desktop"));
    VLSetTag(more->menuAction(), 11);
    item(more, QObject::tr("Desktop Art"), 0, true);
    item(more, QObject::tr("Show Track Info"), 1, true);
    QObject::connect(item(status, QObject::tr("Jukebox Mode"), 14, true), &QAction::triggered, &c,
                     [&c] { c.toggleJukeboxMode(); });
    QMenu* upcoming = status->addMenu(QObject::tr("Upcoming Tracks"));
    VLSetTag(upcoming->menuAction(), 15);
    separator(status);
    QObject::connect(item(status, QObject::tr("Open Library..."), 18), &QAction::triggered, &c,
                     [&c] { c.openLibrary(); });
    mAddToLibrary = item(status, QObject::tr("Add to Library..."), 19);
    mAddToLibrary->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    QObject::connect(item(status, QObject::tr("Preferences..."), 20), &QAction::triggered, [this] {
        mPrefsWindow->show();
        mPrefsWindow->raise();
    });
    QObject::connect(item(status, QObject::tr("Quit Vellicor"), 21), &QAction::triggered,
                     [application] { application->terminate(0); });
    c.statusMenu = status;
    connectMenuTracking(status);

    // The Dock menu template: now playing, repeat, shuffle, transport, mute.
    mDockMenu = std::make_unique<QMenu>(QStringLiteral("dockMenu"));
    QMenu* dock = mDockMenu.get();
    item(dock, QObject::tr("Now Playing:"), 0)->setEnabled(false);
    item(dock, QString(), 1);
    item(dock, QString(), 2);
    item(dock, QString(), 3);
    separator(dock, 5);
    item(dock, QObject::tr("Repeat Off"), 6, true);
    item(dock, QObject::tr("Repeat All"), 7, true);
    item(dock, QObject::tr("Repeat One"), 8, true);
    separator(dock, 9);
    item(dock, QObject::tr("Shuffle"), 10, true);
    separator(dock, 11);
    item(dock, QObject::tr("Play"), 12);
    item(dock, QObject::tr("Next Track"), 13);
    item(dock, QObject::tr("Previous Track"), 14);
    item(dock, QObject::tr("Mute"), 15, true);
    separator(dock, 17);
    item(dock, QObject::tr("Reveal Current Album"), 16);
    c.dockMenu = dock;

    // The main menu. Positions: 0 application, 1 edit, 2 sort, 3 controls, 4 jukebox, 5 window.
    mMainMenu = std::make_unique<QMenuBar>();
    QMenuBar* bar = mMainMenu.get();
    QMenu* app = bar->addMenu(QStringLiteral("Vellicor"));
    QAction* prefs = item(app, QObject::tr("Preferences..."), 0);
    prefs->setShortcut(QKeySequence(QStringLiteral("Ctrl+,")));
    QObject::connect(prefs, &QAction::triggered, [this] {
        mPrefsWindow->show();
        mPrefsWindow->raise();
    });
    QAction* openLibrary = item(app, QObject::tr("Open Library..."), 0);
    openLibrary->setShortcut(QKeySequence::Open);
    QObject::connect(openLibrary, &QAction::triggered, &c, [&c] { c.openLibrary(); });
    app->addAction(mAddToLibrary);
    separator(app);
    QAction* quit = item(app, QObject::tr("Quit Vellicor"), 0);
    quit->setShortcut(QKeySequence::Quit);
    QObject::connect(quit, &QAction::triggered, [application] { application->terminate(0); });
    QMenu* edit = bar->addMenu(QObject::tr("Edit"));
    item(edit, QObject::tr("Copy"), 0);
    QMenu* sort = bar->addMenu(QObject::tr("Sort"));
    connectSort(item(sort, QObject::tr("By Artist"), 0, true), &c, false);
    connectSort(item(sort, QObject::tr("By Album"), 1, true), &c, true);
    QMenu* controls = bar->addMenu(QObject::tr("Controls"));
    item(controls, QObject::tr("Clear Search"), 1);
    item(controls, QObject::tr("Play                  space"), 2);
    item(controls, QObject::tr("Next Track"), 3);
    item(controls, QObject::tr("Previous Track"), 4);
    separator(controls, 9);
    item(controls, QObject::tr("Shuffle"), 5, true);
    item(controls, QObject::tr("Repeat Off"), 6, true);
    item(controls, QObject::tr("Repeat All"), 7, true);
    item(controls, QObject::tr("Repeat One"), 8, true);
    item(controls, QObject::tr("Mute"), 10, true);
    item(controls, QObject::tr("Rating"), 20)->setEnabled(false);
    QMenu* jukebox = bar->addMenu(QObject::tr("Jukebox"));
    QAction* jukeboxMode = item(jukebox, QObject::tr("Jukebox Mode"), -14, true);
    jukeboxMode->setShortcut(QKeySequence(QStringLiteral("Ctrl+J")));
    QObject::connect(jukeboxMode, &QAction::triggered, &c, [&c] { c.toggleJukeboxMode(); });
    item(jukebox, QObject::tr("Upcoming Tracks"), -15)->setEnabled(false);
    QMenu* windowMenu = bar->addMenu(QObject::tr("Window"));
    QObject::connect(item(windowMenu, showBrowser, 0), &QAction::triggered, &c,
                     [&c] { c.toggleMain(); });
    separator(windowMenu, -1);
    item(windowMenu, QObject::tr("Float on Top"), 0, true);
    for (QMenu* menu : {app, edit, sort, controls, jukebox, windowMenu})
        connectMenuTracking(menu);
    c.mainMenu = bar;
    // The menu bar is not shown in the browser's frameless window; its shortcuts work there.
    mBrowserWindow->addAction(prefs);
    mBrowserWindow->addAction(openLibrary);
    mBrowserWindow->addAction(quit);
    mBrowserWindow->addAction(mAddToLibrary);
    mBrowserWindow->addAction(jukeboxMode);
}
