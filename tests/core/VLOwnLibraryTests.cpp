// A user's own library: opening it from the menu, and quitting while the program asks for it.
#include "VLMainInterface.h"
#include "VLSpineFixture.h"
#include "browser/VLBrowserWindow.h"
#include "core/VLMainController.h"
#include "library/VLDataManager.h"
#include "player/VLPlayer.h"
#include "player/embedded/VLEmbeddedPlayer.h"
#include "player/embedded/VLRecentLibraries.h"
#include "scrobbling/VLScrobbleController.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

namespace
{

using VLOwnLibraryTest = VLSpineFixture;

// A library file as another machine wrote it: one album of two tracks.
QString writeLibrary(const QString& path, const char* album)
{
    // The single arg call fills both album fields, because QString::arg replaces every copy of the
    // lowest-numbered marker. The %20 in the two locations also reads as a marker, number 20, and
    // stays only because %1 is lower; a second arg call would overwrite it.
    const QString text = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>Tracks</key><dict>
<key>1</key><dict><key>Track ID</key><integer>1</integer><key>Name</key><string>One</string>
<key>Artist</key><string>Ana</string><key>Album</key><string>%1</string>
<key>Location</key><string>file://localhost/C:/Users/Ana/Music/iTunes/iTunes%20Media/Music/Ana/One.mp3</string></dict>
<key>2</key><dict><key>Track ID</key><integer>2</integer><key>Name</key><string>Two</string>
<key>Artist</key><string>Ana</string><key>Album</key><string>%1</string>
<key>Location</key><string>file://localhost/C:/Users/Ana/Music/iTunes/iTunes%20Media/Music/Ana/Two.mp3</string></dict>
</dict>
<key>Playlists</key><array>
<dict><key>Name</key><string>Library</string><key>Master</key><true/><key>Playlist ID</key><integer>5</integer>
<key>Visible</key><false/><key>Playlist Items</key><array><dict><key>Track ID</key><integer>1</integer></dict><dict><key>Track ID</key><integer>2</integer></dict></array></dict>
<dict><key>Name</key><string>Music</string><key>Distinguished Kind</key><integer>4</integer><key>Playlist ID</key><integer>6</integer>
<key>Playlist Items</key><array><dict><key>Track ID</key><integer>1</integer></dict><dict><key>Track ID</key><integer>2</integer></dict></array></dict>
</array></dict></plist>
)")
                             .arg(QString::fromUtf8(album));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text.toUtf8());
    // The local QFile closes as it goes out of scope, so the text is written out before the caller
    // uses the path.
    return path;
}

// Looks one level deep, at the entries of each top-level menu but not inside their submenus. The
// text must match exactly, dots included; the first match wins, and null means there was none.
QAction* menuItem(QMenuBar& bar, const QString& title)
{
    for (QAction* menu : bar.actions())
        if (menu->menu())
            for (QAction* item : menu->menu()->actions())
                if (item->text() == title)
                    return item;
    return nullptr;
}

// One title for each flow item that passes the current filter, in flow order, so comparing two
// lists shows whether the displayed library changed.
QStringList shownAlbums(VLMainController& c)
{
    QStringList titles;
    for (const auto& item : c.dataManager()->filteredFlowItems())
        titles << item->imageTitle();
    return titles;
}

TEST_F(VLOwnLibraryTest, OpenLibraryShowsTheChosenLibraryAtOnce)
{
    launch();
    VLMainController& c = controller();
    ASSERT_FALSE(shownAlbums(c).contains(QStringLiteral("Far From Here")));
    const QString file =
        writeLibrary(services.home.path() + "/From Windows/iTunes Library.xml", "Far From Here");
    QAction* open = menuItem(interface->mainMenu(), QStringLiteral("Open Library..."));
    ASSERT_NE(open, nullptr);
    // The answer has to be queued before the trigger, which brings up the panel.
    services.alerts.answerNextPanel(file);
    open->trigger(); // with the browser window up

    // The new albums may appear only after the trigger returns, so the main thread is drained for
    // at most 200 rounds, stopping once the list is exactly the new album. Both tracks share that
    // album, hence one title. Running out of rounds fails at the next check, which prints the
    // list.
    for (int i = 0; i < 200 && shownAlbums(c) != QStringList{"Far From Here"}; ++i)
        services.mainThread.waitAndDrain(0.05);
    EXPECT_EQ(shownAlbums(c), QStringList{"Far From Here"});
    EXPECT_TRUE(c.mainWin->isVisible());
    // The model must point at the file the player reports as its library, while the stored setting
    // checked below keeps the path the user picked.
    EXPECT_EQ(c.dataManager()->libURL().toLocalFile(), iTunes->libraryPath());
    EXPECT_EQ(QUrl(VLRecentLibraries::read().value(0)).toLocalFile(), iTunes->libraryPath());
    EXPECT_EQ(services.defaults.stringForKey(QStringLiteral("iTunesLibraryPath")), file);
}

TEST_F(VLOwnLibraryTest, AFileThatIsNoLibrarySaysWhyAndChangesNothing)
{
    launch();
    VLMainController& c = controller();
    const QStringList before = shownAlbums(c);
    const QString file = services.home.path() + "/notes.xml";
    QFile notes(file);
    notes.open(QIODevice::WriteOnly);
    notes.write("<html><body>not a library</body></html>");
    notes.close();
    EXPECT_FALSE(c.openLibraryFile(file));
    ASSERT_EQ(services.alerts.alertsShown().size(), 1u);
    EXPECT_EQ(services.alerts.alertsShown()[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(services.alerts.alertsShown()[0].text.contains(file));
    EXPECT_EQ(shownAlbums(c), before);
    // With no sync left running, the unchanged list is not just the state before a late reload.
    EXPECT_FALSE(c.dataManager()->isSyncing());
}

TEST_F(VLOwnLibraryTest, TerminateWhileTheLibraryPanelIsUpRunsOnceTheLaunchIsOver)
{
    // No recent-libraries list and no stored path: the launch asks where the library is.
    QFile::remove(VLEmbeddedPlayer::recentLibrariesPath());
    // Set before launch, because the panel comes up during it; the callback asks to quit from
    // inside that panel.
    services.alerts.setWhileShown([this] { application->terminate(0); });
    launch();
    EXPECT_EQ(services.alerts.panelsShown().size(), 1u);
    EXPECT_NE(controller().player(), nullptr); // the launch ran to its end on a live player
    EXPECT_EQ(interface->scrobbleController().endSessionCount(), 0);

    QCoreApplication::sendPostedEvents(); // the main loop
    // The quit request waited as a posted event; once it is delivered the player is gone and the
    // scrobbling session has ended.
    EXPECT_EQ(controller().player(), nullptr);
    EXPECT_EQ(interface->scrobbleController().endSessionCount(), 1);
    // A second delivery finds nothing more to do, so the session ends once.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(interface->scrobbleController().endSessionCount(), 1);
}

} // namespace
