// Finding the files of a library from another machine through its "Music Folder".
#include "VLTestPlatform.h"
#include "files/VLMusicFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace
{

const QString kMac = QStringLiteral("file://localhost/Users/ana/Music/iTunes/iTunes%20Music/");
// The drive letter is what marks this as a Windows folder, whose paths are compared without regard
// to case.
const QString kWindows =
    QStringLiteral("file://localhost/C:/Users/Ana/Music/iTunes/iTunes%20Media/");

// An empty result means that the location is not a file under the folder; the folder itself gives
// the same. The results are plain paths with the percent codes decoded, so they can be joined to a
// local folder.
TEST(VLMusicFolder, RelativePathsUnderTheMusicFolder)
{
    struct Case {
        const char* location;
        QString folder;
        const char* relative;
    };
    const Case cases[] = {
        {"file://localhost/Users/ana/Music/iTunes/iTunes%20Music/Ana/Far%20Away/01%20One.mp3", kMac,
         "Ana/Far Away/01 One.mp3"},
        // Windows paths compare without regard to case.
        {"file://localhost/c:/users/ana/Music/iTunes/iTunes%20Media/Music/A/1.m4a", kWindows,
         "Music/A/1.m4a"},
        // One library mixes "file:///" and "file://localhost/".
        {"file:///Users/ana/Music/iTunes/iTunes%20Music/B/2.mp3", kMac, "B/2.mp3"},
        {"file://localhost/Users/ana/Music/iTunes/iTunes%20Music/%C3%89t%C3%A9.mp3",
         QStringLiteral("file://localhost/Users/ana/Music/iTunes/iTunes%20Music"),
         "\u00c9t\u00e9.mp3"},
        // Mac paths keep their case; files elsewhere, streams and other hosts are not under it.
        {"file://localhost/users/ana/Music/iTunes/iTunes%20Music/B/2.mp3", kMac, ""},
        {"file://localhost/Users/ana/Downloads/x.mp3", kMac, ""},
        {"http://radio.example.org/stream.mp3", kMac, ""},
        {"file://nas/Users/ana/Music/iTunes/iTunes%20Music/B/2.mp3", kMac, ""},
        {"file://localhost/Users/ana/Music/iTunes/iTunes%20Music/", kMac, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VLMusicFolder::relativePath(QString::fromUtf8(c.location), c.folder),
                  QString::fromUtf8(c.relative))
            << c.location;
}

TEST(VLMusicFolder, AMappedFolderRelocatesOnlyWhatLiesUnderIt)
{
    const VLMusicFolder folder(kWindows, QStringLiteral("/home/ana/Music/iTunes Media"));
    // Only the part after the music folder is kept, "Music/A/1.m4a", and joined to the local
    // folder.
    EXPECT_EQ(folder.localPath(kWindows + "Music/A/1.m4a"),
              QStringLiteral("/home/ana/Music/iTunes Media/Music/A/1.m4a"));
    // A file outside the music folder keeps its own path, even though a mapping is set.
    EXPECT_EQ(folder.localPath(QStringLiteral("file:///home/ana/Other/2.mp3")),
              QStringLiteral("/home/ana/Other/2.mp3"));
    // A stream has no local file, and an empty path says so.
    EXPECT_TRUE(folder.localPath(QStringLiteral("http://radio.example.org/")).isEmpty());
    // Unmapped: the location's own path.
    EXPECT_EQ(VLMusicFolder(kMac, {}).localPath(kMac + "A/1.mp3"),
              QStringLiteral("/Users/ana/Music/iTunes/iTunes Music/A/1.mp3"));
}

TEST(VLMusicFolder, FindsTheFolderThatHoldsTheFilesAndRemembersIt)
{
    VLTestPlatform services;
    const QString music = services.home.path() + "/Music";
    const QString copied = music + "/From Ana/iTunes Media";
    QDir().mkpath(copied + "/Music/A");
    // A decoy with the same subfolders but without the file: matching directories alone must not
    // be taken for the right folder.
    QDir().mkpath(music + "/Other/Music/A");
    QFile file(copied + "/Music/A/1.m4a");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file stays empty, as the search goes by its path and not by its content.
    file.close();

    EXPECT_EQ(VLMusicFolder::findFolderHolding(music, QStringLiteral("Music/A/1.m4a")), copied);
    EXPECT_TRUE(VLMusicFolder::findFolderHolding(music, QStringLiteral("Music/A/2.m4a")).isEmpty());
    // The last argument limits how deep the search goes. The folder lies two levels below the
    // start, "From Ana" and then "iTunes Media", so a limit of 1 does not reach it.
    EXPECT_TRUE(
        VLMusicFolder::findFolderHolding(music, QStringLiteral("Music/A/1.m4a"), 1).isEmpty());

    int changes = 0;
    // The counter's address serves as the observer's identity.
    services.center.addObserver(&changes, VLMusicFolder::kChangedNotification,
                                [&](const VLNotification&) { ++changes; });
    EXPECT_FALSE(VLMusicFolder::fromDefaults(services.defaults, kWindows).isMapped());
    // The mapping is stored for this one source folder, so the Mac folder checked below stays
    // unmapped. Storing it also posts the change notification, once.
    VLMusicFolder::remember(services.defaults, services.center, kWindows, copied);
    EXPECT_EQ(changes, 1);
    const VLMusicFolder mapped = VLMusicFolder::fromDefaults(services.defaults, kWindows);
    EXPECT_EQ(mapped.localFolder(), copied);
    EXPECT_FALSE(VLMusicFolder::fromDefaults(services.defaults, kMac).isMapped());
    // Stored for later runs.
    VLUserDefaults later(VLUserDefaults::standardPath());
    // A second defaults object reads the mapping from the standard path, which shows that it was
    // written out and not just held by the first object.
    EXPECT_EQ(VLMusicFolder::fromDefaults(later, kWindows).localFolder(), copied);
}

} // namespace
