/*
 * Feeds small property lists to VLLibraryReader and checks which keys survive, with what meaning,
 * and how bad input is refused. The reader keeps tracks in a map by number and playlists in the
 * order of the file, and it reports failure by throwing.
 * VLDataManager::dictionaryFromPropertyListURL sits above it and turns a failure into an empty
 * result with a filled VLLibraryError. The last test takes a track record through a variant map
 * and back.
 */
#include "library/VLDataManager.h"
#include "library/VLLibraryReader.h"
#include "plist/VLPlistError.h"

#include <gtest/gtest.h>

using Key = VLTrackRecord::Key;

namespace
{

const char* kHeader = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
)";

// The body has to be one complete root value, as the closing plist tag is added here. Exceptions
// pass through, which the tests for refused input rely on.
VLLibraryReader::Result read(const std::string& body)
{
    return VLLibraryReader::readString(std::string(kHeader) + body + "</plist>\n");
}

} // namespace

TEST(VLLibraryReader, KeepsTheKeysTheProgramReadsWithTheirMeaning)
{
    // Track 7 gathers the special cases: character references, an empty string, flags that are
    // false, a flag with a nested dictionary as its value, and keys the program does not keep.
    // Tracks 8 and 9 share an artist, and 9 has no "Track ID" of its own.
    const auto result = read(R"(<dict>
    <key>Application Version</key><string>12.3</string>
    <key>Tracks</key>
    <dict>
        <key>7</key>
        <dict>
            <key>Track ID</key><integer>7</integer>
            <key>Name</key><string>Caf&#233; &amp; Bar</string>
            <key>Artist</key><string></string>
            <key>Kind</key><string>MPEG audio file</string>
            <key>Total Time</key><integer>215000</integer>
            <key>Disc Number</key><integer>2</integer>
            <key>Compilation</key><false/>
            <key>Unplayed</key><false/>
            <key>Podcast</key><dict><key>x</key><array><string>nested</string></array></dict>
            <key>Artwork Count</key><integer>1</integer>
            <key>Location</key><string>file://localhost/Music/a%20b.mp3</string>
        </dict>
        <key>8</key>
        <dict>
            <key>Track ID</key><integer>8</integer>
            <key>Unplayed</key><true/>
            <key>Artist</key><string>Shared</string>
        </dict>
        <key>9</key>
        <dict><key>Artist</key><string>Shared</string></dict>
    </dict>
    <key>Playlists</key>
    <array>
        <dict>
            <key>Name</key><string>Library</string>
            <key>Master</key><true/><key>Visible</key><false/>
            <key>Playlist ID</key><integer>100</integer>
            <key>Playlist Items</key>
            <array><dict><key>Track ID</key><integer>7</integer></dict>
                   <dict><key>Other</key><integer>1</integer></dict>
                   <dict><key>Track ID</key><integer>8</integer></dict></array>
        </dict>
        <dict>
            <key>Name</key><string>Smart</string>
            <key>Distinguished Kind</key><integer>4</integer>
            <key>Smart Info</key><data>AAEC</data>
            <key>Folder</key><false/>
        </dict>
    </array>
</dict>
)");
    ASSERT_EQ(result.tracks->size(), 3);
    const VLTrackRef first = result.tracks->find(7);
    ASSERT_TRUE(first);
    // Both kinds of reference are resolved: the numeric 233 becomes "é" and the named one becomes
    // "&".
    EXPECT_EQ(first->name(), QStringLiteral("Café & Bar"));
    EXPECT_TRUE(first->has(Key::Artist)); // present though empty
    EXPECT_TRUE(first->artist().isEmpty());
    // A missing key and an empty value are different things: artist() is empty for this track
    // although its key is there, so callers that care have to ask has().
    EXPECT_FALSE(first->has(Key::AlbumArtist));
    EXPECT_EQ(first->totalTime(), 215000);
    EXPECT_EQ(first->discNumber(), 2);
    EXPECT_FALSE(first->has(Key::TrackNumber));
    EXPECT_TRUE(first->isCompilation()) << "a flag counts by presence, whatever its value";
    EXPECT_TRUE(first->isPodcast()) << "whatever the value's type";
    // Unlike the flags above, "Unplayed" with the value false means false, so its presence alone
    // says nothing.
    EXPECT_FALSE(first->isUnplayed()) << "read by value";
    EXPECT_TRUE(result.tracks->find(8)->isUnplayed());
    // The location keeps its percent-encoding. Turning it into a path is left to those who use it.
    EXPECT_EQ(first->location(), QStringLiteral("file://localhost/Music/a%20b.mp3"));
    // "Kind" is in the file but not among the kept keys, so asking for it by name gives an invalid
    // variant and not an empty string.
    EXPECT_FALSE(first->value(QStringLiteral("Kind")).isValid());
    EXPECT_EQ(first->value(QStringLiteral("Total Time")).toLongLong(), 215000);
    EXPECT_EQ(result.tracks->find(9)->artist(), QStringLiteral("Shared"));
    // Track 9 was found by its key in the "Tracks" dictionary. The record does not get an ID from
    // there, so the "Track ID" key stays absent.
    EXPECT_FALSE(result.tracks->find(9)->has(Key::TrackID));

    ASSERT_EQ(result.playlists.size(), 2);
    const VLPlaylistRecord& master = result.playlists.at(0);
    EXPECT_TRUE(master.master);
    // The sense is turned round: the file says "Visible" is false and the record says hidden.
    EXPECT_TRUE(master.hidden);
    EXPECT_FALSE(master.folder);
    EXPECT_EQ(master.playlistID, 100);
    // The middle item has no "Track ID" and is passed over, leaving no zero or gap in the list.
    // The order of the file is kept.
    EXPECT_EQ(master.trackIDs, (QList<qint64>{7, 8}));
    const VLPlaylistRecord& smart = result.playlists.at(1);
    EXPECT_TRUE(smart.hasSmartInfo);
    EXPECT_TRUE(smart.folder) << "tested by presence";
    EXPECT_EQ(smart.distinguishedKind, 4);
    // A playlist without "Playlist Items" is a valid empty one.
    EXPECT_TRUE(smart.trackIDs.isEmpty());
}

// Two kinds of refusal: a well-formed document whose root is not a dictionary, and a document
// whose tags do not match. The second has its own exception type.
TEST(VLLibraryReader, RefusesWhatIsNoLibrary)
{
    EXPECT_THROW(read("<array><string>x</string></array>\n"), std::runtime_error);
    EXPECT_THROW(read("<dict><key>Tracks</key><dict><key>1</key><dict></array></dict></dict>\n"),
                 VLPlistError);
    // A library without "Tracks" or "Playlists" is an empty one.
    const auto empty = read("<dict><key>Major Version</key><integer>1</integer></dict>\n");
    EXPECT_TRUE(empty.tracks->isEmpty());
    EXPECT_TRUE(empty.playlists.isEmpty());
}

TEST(VLLibraryReader, ReportsTheErrorsTheProgramLogs)
{
    VLLibraryError error;
    // The missing file raises no exception here: the result is empty and the reason is in the
    // error object.
    EXPECT_FALSE(VLDataManager::dictionaryFromPropertyListURL(
        QUrl::fromLocalFile(QStringLiteral("/nonexistent/library.xml")), error));
    EXPECT_EQ(error.code, -1);
    EXPECT_EQ(error.domain, VLLibraryError::Domain);
    EXPECT_EQ(error.description, QStringLiteral("Failed reading file"));
}

// The round trip is not exact. Flags that count by presence lose their value, and keys that are
// not kept disappear.
TEST(VLTrackRecord, RoundTripsThroughAVariantMap)
{
    const QVariantMap map{{QStringLiteral("Track ID"), 12},
                          {QStringLiteral("Name"), QStringLiteral("N")},
                          {QStringLiteral("Has Video"), false},
                          {QStringLiteral("Unplayed"), true},
                          {QStringLiteral("Comments"), QStringLiteral("not kept")}};
    const VLTrackRef record = VLTrackRecord::fromVariantMap(map);
    EXPECT_TRUE(record->hasVideo());
    EXPECT_TRUE(record->isUnplayed());
    QVariantMap expected = map;
    expected.remove(QStringLiteral("Comments"));
    // "Has Video" went in as false but counts by presence, so it comes out as true. "Unplayed" is
    // read by value and comes back as it went in.
    expected[QStringLiteral("Has Video")] = true;
    EXPECT_EQ(record->toVariantMap(), expected);
}
