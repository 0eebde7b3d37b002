// The cover row of a library without albums: what it says, the ways in it offers, and that it
// goes as soon as albums arrive.
#include "VLBrowserFixture.h"
#include "VLMainInterface.h"
#include "browser/VLBrowserWindow.h"
#include "browser/VLEmptyStateView.h"
#include "browser/VLImageFlowView.h"
#include "core/VLMainController.h"
#include "library/VLDataManager.h"
#include "player/embedded/VLEmbeddedLibrary.h"
#include "player/embedded/VLEmbeddedPlayer.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <vector>

namespace
{

// A library file holding one track per title in `albums`, by Ana on that album; an empty title
// gives a track with neither artist nor album (an untagged file), which makes no album.
QString writeLibrary(const QString& path, const QStringList& albums)
{
    QString tracks;
    QString items;
    for (int i = 0; i < albums.size(); ++i) {
        const QString names = albums[i].isEmpty()
                                  ? QString()
                                  : QStringLiteral("<key>Artist</key><string>Ana</string>"
                                                   "<key>Album</key><string>%1</string>")
                                        .arg(albums[i]);
        tracks += QStringLiteral("<key>%1</key><dict><key>Track ID</key><integer>%1</integer>"
                                 "<key>Name</key><string>Song %1</string>%2"
                                 "<key>Location</key><string>file://localhost/tmp/%1.mp3</string>"
                                 "</dict>")
                      .arg(i + 1)
                      .arg(names);
        items += QStringLiteral("<dict><key>Track ID</key><integer>%1</integer></dict>").arg(i + 1);
    }
    const QString text = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>Tracks</key><dict>%1</dict>
<key>Playlists</key><array>
<dict><key>Name</key><string>Library</string><key>Master</key><true/><key>Playlist ID</key><integer>5</integer>
<key>Visible</key><false/><key>Playlist Items</key><array>%2</array></dict>
<dict><key>Name</key><string>Music</string><key>Distinguished Kind</key><integer>4</integer><key>Playlist ID</key><integer>6</integer>
<key>Playlist Items</key><array>%2</array></dict>
</array></dict></plist>
)")
                             .arg(tracks, items);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text.toUtf8());
    return path;
}

class VLEmptyStateTest : public VLBrowserFixture
{
protected:
    // Launches on a library without albums (with a track for each empty title in `untagged`),
    // the browser window up.
    void launchEmpty(const QStringList& untagged = {})
    {
        iTunes->openLibrary(writeLibrary(services.home.path() + "/empty.xml", untagged));
        launch();
        controller().mainWin->orderBack();
    }
    VLEmptyStateView* emptyState() { return interface->browserWindow().emptyStateView; }
    // Waits for the library model to show `count` albums.
    void waitForAlbums(int count)
    {
        for (int i = 0; i < 200 && controller().imageFlowView->numberOfItems() != count; ++i)
            services.mainThread.waitAndDrain(0.05);
        ASSERT_EQ(controller().imageFlowView->numberOfItems(), count);
    }
};

TEST_F(VLEmptyStateTest, ALibraryWithoutAlbumsSaysSoAndOpenLibraryBringsTheAlbums)
{
    launchEmpty();
    VLEmptyStateView* view = emptyState();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible());
    EXPECT_EQ(view->geometry(), controller().imageFlowView->rect());
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("emptyStateTitle"))->text(),
              QStringLiteral("No albums yet"));
    const QLabel* text = view->findChild<QLabel*>(QStringLiteral("emptyStateText"));
    const QRect lines = text->fontMetrics().boundingRect(QRect(0, 0, text->width(), 10000),
                                                         Qt::TextWordWrap, text->text());
    EXPECT_GE(lines.height(), 2 * text->fontMetrics().height()); // wrapped
    EXPECT_GE(text->height(), lines.height());                   // and no line cut off
    EXPECT_TRUE(view->openLibraryButton()->isEnabled());
    EXPECT_TRUE(view->addMusicButton()->isEnabled());

    // The button is the menu's "Open Library...": the open panel, then the chosen library.
    services.alerts.answerNextPanel(
        writeLibrary(services.home.path() + "/Mac/iTunes Music Library.xml", {"Far From Here"}));
    view->openLibraryButton()->click();
    ASSERT_EQ(services.alerts.panelsShown().size(), 1u);
    EXPECT_EQ(services.alerts.panelsShown()[0].fileTypesName, QStringLiteral("Library files"));
    waitForAlbums(1);
    EXPECT_FALSE(view->isVisible());
}

TEST_F(VLEmptyStateTest, ALibraryOfUntaggedFilesSaysWhyItShowsNoAlbum)
{
    launchEmpty({QString(), QString(), QString()});
    services.mainThread.drain();
    ASSERT_TRUE(emptyState()->isVisible());
    EXPECT_TRUE(emptyState()
                    ->findChild<QLabel*>(QStringLiteral("emptyStateText"))
                    ->text()
                    .startsWith(QStringLiteral("The library holds 3 tracks, but none")));
}

TEST_F(VLEmptyStateTest, AddMusicIsTheAddToLibraryItemAndFollowsItsEnabling)
{
    launchEmpty();
    VLEmptyStateView* view = emptyState();
    QAction& add = interface->addToLibraryItem();
    int added = 0;
    QObject::connect(&add, &QAction::triggered, [&added] { ++added; });
    view->addMusicButton()->click();
    EXPECT_EQ(added, 1);

    add.setEnabled(false);
    EXPECT_FALSE(view->addMusicButton()->isEnabled());
    add.setEnabled(true);
    EXPECT_TRUE(view->addMusicButton()->isEnabled());
}

TEST_F(VLEmptyStateTest, ASearchWithoutMatchSaysSoWithoutTheLibrarysWaysIn)
{
    launch();
    controller().mainWin->orderBack();
    services.mainThread.drain(); // the sorted albums reach the view
    VLEmptyStateView* view = emptyState();
    const auto title = [view] {
        return view->findChild<QLabel*>(QStringLiteral("emptyStateTitle"))->text();
    };
    EXPECT_FALSE(view->isVisible());
    type(QStringLiteral("zzqx"));
    services.mainThread.drain();
    EXPECT_EQ(controller().imageFlowView->numberOfItems(), 0);
    ASSERT_TRUE(view->isVisible());
    EXPECT_EQ(title(), QStringLiteral("No album matches \u201czzqx\u201d"));
    EXPECT_FALSE(view->openLibraryButton()->isVisible()) << "the library has albums";
    EXPECT_FALSE(view->addMusicButton()->isVisible());
    press(Qt::Key_Backspace);
    services.mainThread.drain();
    EXPECT_EQ(title(), QStringLiteral("No album matches \u201czzq\u201d"));
    press(Qt::Key_Escape);
    services.mainThread.drain();
    EXPECT_FALSE(view->isVisible()) << "the albums are back";

    // Untagged files make no album: the row holds none of the library before, and says why,
    // with the ways in.
    ASSERT_TRUE(controller().openLibraryFile(
        writeLibrary(services.home.path() + "/untagged.xml", {QString(), QString()})));
    waitForAlbums(0);
    for (int i = 0; i < 200 && !view->isVisible(); ++i)
        services.mainThread.waitAndDrain(0.05);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->findChild<QLabel*>(QStringLiteral("emptyStateText"))
                    ->text()
                    .startsWith(QStringLiteral("The library holds 2 tracks, but none")));
    EXPECT_EQ(title(), QStringLiteral("No albums yet"));
    EXPECT_TRUE(view->openLibraryButton()->isVisible());
}

TEST_F(VLEmptyStateTest, AlbumsAddedWhileTheBrowserShowsComeInAndTheSelectedOneStays)
{
    launchEmpty();
    ASSERT_TRUE(emptyState()->isVisible());
    // What an import hands the player, a batch at a time: the player saves, the browser reads.
    const auto add = [this](const QString& artist, const QString& album) {
        VLEmbeddedTrackData track;
        track.setName(album + QStringLiteral(" 1"));
        track.artist = artist;
        track.album = album;
        track.setLocation(QUrl::fromLocalFile(services.home.path() + "/" + album + ".mp3")
                              .toString(QUrl::FullyEncoded));
        std::vector<VLEmbeddedTrackData> batch;
        batch.push_back(std::move(track));
        ASSERT_EQ(iTunes->addTracks(std::move(batch)), 1);
    };
    add(QStringLiteral("Milo"), QStringLiteral("Middle"));
    waitForAlbums(1);
    EXPECT_FALSE(emptyState()->isVisible());
    EXPECT_TRUE(controller().mainWin->isVisible());

    // An album that sorts before the selected one: the row keeps Middle in front, where it stood.
    VLImageFlowView* row = controller().imageFlowView;
    add(QStringLiteral("Abe"), QStringLiteral("First"));
    waitForAlbums(2);
    ASSERT_EQ(row->selectedIndex(), 1);
    EXPECT_EQ(controller().dataManager()->imageFlowItemAtIndex(1)->imageTitle(),
              QStringLiteral("Middle"));
    EXPECT_EQ(row->scrollPosition(), 1.0);
    EXPECT_FALSE(row->isAnimating());
}

} // namespace
