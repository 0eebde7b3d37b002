/*
 * Checks that the player's records of a library, turned into model contents, match what the
 * library reader gets from the same file. The tests hand paths to one comparison, which reads the
 * file by both routes, flattens tracks and playlists to variant maps and compares them in order.
 * Two differences are allowed for: ids the player makes up for tracks without one, and playlist
 * items that name missing tracks. Persistent ids are compared without regard to case.
 */
#include "VLLibraryGenerator.h"
#include "VLTestHome.h"
#include "core/VLPlayerLibraryContents.h"
#include "library/VLLibraryReader.h"
#include "player/embedded/VLEmbeddedLibraryFile.h"

#include <QDir>
#include <QFile>
#include <fstream>
#include <gtest/gtest.h>

namespace
{

// What the library model keeps of a track, with the persistent id as the player spells it.
QVariantMap comparable(const VLTrackRef& track)
{
    QVariantMap map = track->toVariantMap();
    // The guard keeps a track without an id from gaining an entry for it. With one,
    // 00000000000000ab becomes 00000000000000AB on both sides.
    if (map.contains(QStringLiteral("Persistent ID")))
        map[QStringLiteral("Persistent ID")] = track->persistentID().toUpper();
    return map;
}

QVariantMap comparable(const VLPlaylistRecord& list)
{
    QList<QVariant> ids;
    for (qint64 id : list.trackIDs)
        ids.append(id);
    // An id or kind that is absent becomes an invalid QVariant, so it differs from a stored 0. The
    // null name has its own entry because QString treats null and empty as equal.
    return {{"name", list.name},
            {"null name", list.name.isNull()},
            {"id", list.hasPlaylistID ? QVariant(list.playlistID) : QVariant()},
            {"kind", list.hasDistinguishedKind ? QVariant(list.distinguishedKind) : QVariant()},
            {"smart", list.hasSmartInfo},
            {"master", list.master},
            {"hidden", list.hidden},
            {"folder", list.folder},
            {"items", ids}};
}

// The file read by the library model's reader, and the player's records of it: the same tracks
// in the same order with the same keys and values, the same playlists, the same music folder.
void expectSameAsTheFile(const QString& path)
{
    SCOPED_TRACE(path.toStdString());
    const VLLibraryReader::Result file =
        VLLibraryReader::readFile(QFile::encodeName(path).toStdString());
    const VLEmbeddedLibrary library = VLEmbeddedLibraryFile::read(path);
    const VLLibraryContents player = VLPlayerLibraryContents(library);

    // Equal sizes are required before the loop indexes both lists with the same i.
    ASSERT_EQ(player.tracks->size(), file.tracks->size());
    for (qsizetype i = 0; i < file.tracks->size(); ++i) {
        const VLTrackRef& expected = file.tracks->records()[i];
        const VLTrackRef& got = player.tracks->records()[i];
        QVariantMap want = comparable(expected);
        // The player names every track; a persistent id it made up is its own.
        if (!expected->has(VLTrackRecord::Key::PersistentID))
            want[QStringLiteral("Persistent ID")] = got->persistentID();
        EXPECT_EQ(comparable(got), want) << "track " << expected->trackID();
        // Lookup by track id must lead to the record found at this position.
        EXPECT_EQ(player.tracks->find(expected->trackID()), got);
    }
    ASSERT_EQ(player.playlists.size(), file.playlists.size());
    for (qsizetype i = 0; i < file.playlists.size(); ++i) {
        QVariantMap want = comparable(file.playlists[i]);
        QVariantMap got = comparable(player.playlists[i]);
        // The player keeps only the items of tracks it has.
        QList<QVariant> items;
        // For example, a list holding 2, 1 and 9 in a file without track 9 is expected as 2, 1;
        // the order of the rest is kept.
        for (const QVariant& id : want[QStringLiteral("items")].toList())
            if (file.tracks->find(id.toLongLong()))
                items.append(id);
        want[QStringLiteral("items")] = items;
        EXPECT_EQ(got, want) << "playlist " << i;
    }
    EXPECT_EQ(player.musicFolder, file.musicFolder);
    // Equality alone would let an empty folder pass for a missing one.
    EXPECT_EQ(player.musicFolder.isNull(), file.musicFolder.isNull());
}

TEST(VLPlayerLibraryContents, AreWhatTheFileGivesForAGeneratedLibrary)
{
    VLTestHome home;
    const QString path = home.path() + QStringLiteral("/Library.xml");
    {
        // The inner block closes the stream, so the whole library is written out before it is read
        // back.
        std::ofstream out(QFile::encodeName(path).toStdString());
        VLLibraryGenerator(700, 7).write(out);
    }
    expectSameAsTheFile(path);
}

TEST(VLPlayerLibraryContents, KeepEmptyTextsApartFromMissingOnesAndReadFlagsAsTheFileDoes)
{
    VLTestHome home;
    const QString path = home.path() + QStringLiteral("/Library.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Track 1 has an empty name and track 2 has none; Unplayed comes once as a boolean and once as
    // the integer 0, Genre as a number and Total Time as a real. Track 9 in the first playlist
    // does not exist, and the third playlist has no name.
    file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>Music Folder</key><string>file://localhost/Users/me/Music/</string>
<key>Tracks</key><dict>
<key>1</key><dict><key>Track ID</key><integer>1</integer><key>Name</key><string></string>
<key>Album</key><string></string><key>Artist</key><string>A</string>
<key>Unplayed</key><true/><key>Compilation</key><false/><key>Track Type</key><string>File</string>
<key>Persistent ID</key><string>00000000000000ab</string></dict>
<key>2</key><dict><key>Track ID</key><integer>2</integer><key>Artist</key><string>A</string>
<key>Unplayed</key><integer>0</integer><key>Disabled</key><true/><key>Has Video</key><true/>
<key>Podcast</key><false/><key>Genre</key><integer>5</integer><key>Total Time</key><real>1500.5</real>
<key>Track Type</key><string>URL</string><key>Location</key><string>http://x/y</string></dict>
</dict>
<key>Playlists</key><array>
<dict><key>Name</key><string>Library</string><key>Master</key><true/><key>Playlist ID</key><integer>7</integer>
<key>Visible</key><false/><key>Playlist Items</key><array><dict><key>Track ID</key><integer>2</integer></dict>
<dict><key>Track ID</key><integer>1</integer></dict><dict><key>Track ID</key><integer>9</integer></dict></array></dict>
<dict><key>Name</key><string>Smart</string><key>Playlist ID</key><integer>8</integer>
<key>Smart Info</key><data>AAE=</data><key>Distinguished Kind</key><integer>4</integer></dict>
<dict><key>Playlist ID</key><integer>9</integer><key>Folder</key><true/></dict>
</array></dict></plist>)");
    file.close();
    expectSameAsTheFile(path);
}

TEST(VLPlayerLibraryContents, AreWhatTheFileGivesForLibrariesFromRealMachines)
{
    const QString samples =
        qEnvironmentVariable("VL_SHARED_DIR") + QStringLiteral("/library-samples");
    const QStringList files = QDir(samples).entryList({QStringLiteral("*.xml")}, QDir::Files);
    // An empty or absent folder skips the test instead of letting it pass without comparing
    // anything.
    if (files.isEmpty())
        GTEST_SKIP() << "no library samples in " << samples.toStdString();
    for (const QString& name : files)
        expectSameAsTheFile(samples + u'/' + name);
}

} // namespace
