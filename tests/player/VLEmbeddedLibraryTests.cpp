// The embedded player's library file: reading, writing back what it does not use, and refusing
// what is not a library.
#include "VLLibraryGenerator.h"
#include "VLTestHome.h"
#include "player/embedded/VLEmbeddedLibraryFile.h"
#include "player/embedded/VLPackedDict.h"
#include "plist/VLPlistError.h"
#include "plist/VLPlistReader.h"
#include "plist/VLPlistWriter.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

namespace
{

// Takes the document as a C string and writes its bytes unchanged, so a test's XML reaches the
// reader exactly as typed. The file name is fixed and opening for writing truncates, so a second
// call in the same home replaces the first document. The file is flushed and closed when the local
// QFile goes out of scope, before the caller gets to use the returned path.
QString writeText(const VLTestHome& home, const char* xml)
{
    QString path = home.path() + "/library.xml";
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(xml);
    return path;
}

// Several oddities here are what the tests look for: playlist 50 lists a track 99 that has no
// record, none of the playlists is named "Music", the highest playlist ID is 52, and "Music
// Folder" stands at the top level after the playlists. Changing any of them changes an expected
// value below.
const char* const kLibrary = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>Major Version</key><integer>1</integer>
	<key>Library Persistent ID</key><string>00000000000000AA</string>
	<key>Tracks</key>
	<dict>
		<key>7</key>
		<dict>
			<key>Track ID</key><integer>7</integer>
			<key>Name</key><string>Low Tide</string>
			<key>Play Count</key><integer>12</integer>
			<key>Total Time</key><integer>183000</integer>
			<key>Persistent ID</key><string>1A2B3C4D5E6F7081</string>
			<key>Location</key><string>file://localhost/music/Low%20Tide.mp3</string>
		</dict>
		<key>8</key>
		<dict>
			<key>Track ID</key><integer>8</integer>
			<key>Name</key><string>Radio</string>
			<key>Track Type</key><string>URL</string>
			<key>Location</key><string>http://radio.example.org/</string>
		</dict>
	</dict>
	<key>Playlists</key>
	<array>
		<dict>
			<key>Name</key><string>Library</string><key>Master</key><true/>
			<key>Playlist ID</key><integer>50</integer>
			<key>Playlist Items</key><array><dict><key>Track ID</key><integer>7</integer></dict>
			<dict><key>Track ID</key><integer>8</integer></dict><dict><key>Track ID</key><integer>99</integer></dict></array>
		</dict>
		<dict>
			<key>Name</key><string>Smart</string><key>Playlist ID</key><integer>51</integer>
			<key>Smart Info</key><data>AAEC</data>
			<key>Playlist Items</key><array><dict><key>Track ID</key><integer>7</integer></dict></array>
		</dict>
		<dict><key>Name</key><string>DJ</string><key>Playlist ID</key><integer>52</integer>
			<key>Distinguished Kind</key><integer>22</integer></dict>
	</array>
	<key>Music Folder</key><string>file://localhost/music/</string>
</dict>
</plist>
)";

// Reads the sample once and checks how plist values become fields. The size assertion comes first
// because the lines after it dereference what the lookups return.
TEST(VLEmbeddedLibraryFile, ReadsTracksAndPlaylists)
{
    VLTestHome home;
    VLEmbeddedLibrary library = VLEmbeddedLibraryFile::read(writeText(home, kLibrary));
    ASSERT_EQ(library.tracks.size(), 2u);
    const auto* track = library.trackWithID(7);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->name(), "Low Tide");
    EXPECT_EQ(track->totalTime, 183000);
    // The identifier is held as a number; turned back into text it gives the same 16 hexadecimal
    // digits as the file.
    EXPECT_EQ(VLPersistentIDString(track->persistentID), "1A2B3C4D5E6F7081");
    // Track 8 is a stream by its "Track Type" of "URL".
    EXPECT_TRUE(library.trackWithID(8)->stream);
    EXPECT_EQ(library.trackWithLocation("file:///music/Low%20Tide.mp3"), track);
    EXPECT_EQ(library.libraryPersistentID, 0xAAu);
    ASSERT_EQ(library.playlists.size(), 3u);
    EXPECT_TRUE(library.playlists[0]->master);
    EXPECT_EQ(library.playlists[0]->entries.size(), 2u); // the unknown track 99 is dropped
    EXPECT_EQ(library.playlists[2]->specialKind, VLPlaylistSpecialKind::PartyShuffle);
    EXPECT_EQ(library.mainPlaylist(), library.playlists[0].get()); // no "Music" list
    // The next free playlist ID is one past the highest in the file: 50, 51 and 52 give 53.
    EXPECT_EQ(library.nextPlaylistID, 53);
}

// Reads the sample and writes it over itself, then inspects the result with the plain plist
// reader. The library's own reader could not show whether an entry it has no field for was lost on
// the way.
TEST(VLEmbeddedLibraryFile, WritesBackTheKeysItDoesNotUse)
{
    VLTestHome home;
    QString path = writeText(home, kLibrary);
    // The read is an argument, so it has finished with the file before the write to the same path
    // begins.
    VLEmbeddedLibraryFile::write(path, VLEmbeddedLibraryFile::read(path));
    VLPlistValue root = VLPlistReader::readFile(path.toStdString());
    EXPECT_EQ(root.find("Music Folder")->asString(), "file://localhost/music/");
    EXPECT_EQ(root.find("Major Version")->asInteger(), 1);
    const VLPlistValue* track = root.find("Tracks")->find("7");
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->find("Play Count")->asInteger(), 12);
    // The location goes back in its original "localhost" form, even though lookups accept the
    // shorter one.
    EXPECT_EQ(track->find("Location")->asString(), "file://localhost/music/Low%20Tide.mp3");
    const auto& smart = root.find("Playlists")->asArray()[1];
    // The bytes are compared after decoding, so the layout of the base64 text in the written file
    // plays no part.
    EXPECT_EQ(smart.find("Smart Info")->asData(), (std::vector<uint8_t>{0, 1, 2}));
    EXPECT_EQ(VLEmbeddedLibraryFile::read(path).tracks.size(), 2u);
    // Written record by record, the file is the document the tree gives.
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().toStdString(), VLPlistWriter::write(VLEmbeddedLibraryFile::toPlist(
                                                   VLEmbeddedLibraryFile::read(path))));
}

// Packs one dictionary holding each kind of plist value, then reads it by its three routes:
// unpacking everything, finding one key, and visiting in order. The values sit at awkward spots: a
// non-ASCII letter, an integer above 32 bits (6835220111 is more than 4294967295), negative
// numbers, a negative date and an empty string.
TEST(VLPackedDict, GivesBackEveryValueAsPacked)
{
    const VLPlistValue::Dict entries = {
        {"Kind", VLPlistValue::string("MPEG audio file \u00e9")},
        {"Size", VLPlistValue::integer(6835220111)},
        {"Offset", VLPlistValue::integer(-42)},
        {"Volume", VLPlistValue::real(-3.25)},
        {"Compilation", VLPlistValue::boolean(false)},
        {"Purchased", VLPlistValue::boolean(true)},
        {"Play Date UTC", VLPlistValue::date(-86400)},
        {"Artwork", VLPlistValue::data({0, 255, 7})},
        {"Empty", VLPlistValue::string("")},
        {"Nested",
         VLPlistValue::array({VLPlistValue::dict({{"Track ID", VLPlistValue::integer(1)}}),
                              VLPlistValue::array()})},
    };
    VLPackedDict packed(entries);
    // Dictionaries compare as sequences, so this checks the order of the entries as well as their
    // values.
    EXPECT_EQ(packed.unpack(), entries);
    EXPECT_TRUE(packed.contains("Play Date UTC"));
    EXPECT_FALSE(packed.contains("Name"));
    // An entry can be added after packing; it goes to the end, and the routes below must all see
    // it.
    packed.emplace_back("Year", VLPlistValue::integer(1999));
    EXPECT_EQ(packed.unpack().back().second, VLPlistValue::integer(1999));
    // One value found by its key, read past the others (the nested list too).
    for (const auto& [key, value] : entries)
        EXPECT_EQ(packed.find(key), value) << key;
    EXPECT_EQ(packed.find("Year"), VLPlistValue::integer(1999));
    // An absent key gives no value and does not raise, whether it is a common one such as "Name"
    // or one used nowhere else.
    EXPECT_FALSE(packed.find("Name"));
    EXPECT_FALSE(packed.find("A key no dictionary has"));
    EXPECT_TRUE(VLPackedDict().unpack().empty());
    // One pass gives every entry in order: its key's number, its type and a scalar's value.
    VLPlistValue::Dict all = entries;
    all.emplace_back("Year", VLPlistValue::integer(1999));
    std::size_t visited = 0;
    packed.visit([&](const VLPackedDict::Entry& entry) {
        // An assertion inside the lambda leaves just this call, not the test. It keeps the index
        // below within bounds if the visit yields too many entries.
        ASSERT_LT(visited, all.size());
        const auto& [key, value] = all[visited++];
        EXPECT_EQ(entry.key, VLPackedDict::keyNumber(key)) << key;
        EXPECT_EQ(entry.type, value.type()) << key;
        // Texts, integers and booleans are compared by value here. For the real, date, data and
        // array entries this pass checks the key and type; their values were compared through
        // unpack and find.
        if (value.type() == VLPlistValue::Type::String) {
            EXPECT_EQ(entry.text, value.asString()) << key;
        } else if (value.type() == VLPlistValue::Type::Integer) {
            EXPECT_EQ(entry.integer, value.asInteger()) << key;
        } else if (value.type() == VLPlistValue::Type::Boolean) {
            EXPECT_EQ(entry.boolean, value.asBoolean()) << key;
        }
    });
    // Catches a visit that ends early: ten packed entries plus "Year" make 11. The contents of
    // "Nested" do not count as entries of their own.
    EXPECT_EQ(visited, entries.size() + 1);
}

// Two small records exercise text fields, sharing between records, and what stays in the extras.
// The document has neither an XML declaration nor a "Playlists" key, and must still read as a
// library.
TEST(VLEmbeddedLibraryFile, ReadsTextsIntoFieldsAndSharesRepeatedOnes)
{
    VLTestHome home;
    const QString path = writeText(home, R"(<plist version="1.0"><dict><key>Tracks</key><dict>
<key>1</key><dict><key>Track ID</key><integer>1</integer><key>Artist</key><string>Sigur Rós</string>
<key>Album</key><string>Ágætis byrjun</string><key>Kind</key><string>MPEG audio file</string>
<key>Podcast</key><string>yes</string><key>Track Number</key><string>3</string></dict>
<key>2</key><dict><key>Track ID</key><integer>2</integer><key>Artist</key><string>Sigur Rós</string>
<key>Album</key><string>Ágætis byrjun</string><key>Name</key><string></string>
<key>Track Type</key><string>File</string></dict>
</dict></dict></plist>)");
    VLEmbeddedLibrary library = VLEmbeddedLibraryFile::read(path);
    // Both are references into the library, which must outlive them.
    const VLEmbeddedTrackData& first = *library.trackWithID(1);
    const VLEmbeddedTrackData& second = *library.trackWithID(2);
    EXPECT_EQ(first.artist.text(), QString::fromUtf8("Sigur R\u00f3s"));
    EXPECT_EQ(second.album.text(), QString::fromUtf8("\u00c1g\u00e6tis byrjun"));
    // One copy of a repeated text for the whole library.
    EXPECT_TRUE(first.artist.isSharedWith(second.artist));
    EXPECT_TRUE(first.album.isSharedWith(second.album));
    // A number key given a text reads as none; "Podcast" marks the track whatever its value.
    EXPECT_EQ(first.trackNumber, 0);
    EXPECT_TRUE(first.podcast);
    // "Track Type" is present but is "File", not "URL", so this is no stream.
    EXPECT_FALSE(second.stream);
    EXPECT_TRUE(second.name().isEmpty());
    EXPECT_FALSE(second.name().isNull()); // empty, not missing
    // The extras hold what has not been taken over entirely by a field. "Podcast" sets the flag
    // and still stays here with its own value, while the unusable "Track Number" text is not among
    // them.
    const VLPlistValue::Dict extras = first.extras.unpack();
    ASSERT_EQ(extras.size(), 2u);
    EXPECT_EQ(extras[0], (std::pair<std::string, VLPlistValue>(
                             "Kind", VLPlistValue::string("MPEG audio file"))));
    EXPECT_EQ(extras[1].first, "Podcast");
    EXPECT_EQ(second.extras.unpack(),
              (VLPlistValue::Dict{{"Track Type", VLPlistValue::string("File")}}));
}

// Three ways to fail, one exception type: a root that is not a dictionary, a document cut off in
// the middle, and a file that does not exist. A missing file therefore never reads as an empty
// library.
TEST(VLEmbeddedLibraryFile, RefusesWhatIsNotALibrary)
{
    VLTestHome home;
    EXPECT_THROW(VLEmbeddedLibraryFile::read(writeText(home, "<plist><array/></plist>")),
                 VLPlistError);
    EXPECT_THROW(VLEmbeddedLibraryFile::read(writeText(home, "<plist><dict><key>Tracks</key>")),
                 VLPlistError);
    EXPECT_THROW(VLEmbeddedLibraryFile::read(home.path() + "/missing.xml"), VLPlistError);
}

} // namespace

// What the player writes, read and written again without a change, is the same file byte for
// byte; and the first write keeps every entry of every track record.
TEST(VLEmbeddedLibraryFile, WritesAnUnchangedLibraryBackByteForByte)
{
    VLTestHome home;
    // Each pair is a label and a path; the label names the file in a failure and picks out the
    // generated one below.
    std::vector<std::pair<std::string, QString>> files;
    {
        std::ostringstream generated;
        VLLibraryGenerator(300, 3).write(generated);
        // The enclosing block matters: the file is flushed and closed at its end, before the loop
        // reads it back.
        QFile file(home.path() + "/generated.xml");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(generated.str().data(), qint64(generated.str().size()));
        files.emplace_back("generated", file.fileName());
    }
    // If there is no such folder the listing is empty, and the generated library is the one file
    // checked.
    const QDir samples(qEnvironmentVariable("VL_SHARED_DIR") + QStringLiteral("/library-samples"));
    for (const QString& name : samples.entryList({QStringLiteral("*.xml")}, QDir::Files))
        files.emplace_back(name.toStdString(), samples.filePath(name));

    const auto bytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Sorts a copy of each record's entries by key, so two files match even if their records order
    // the entries differently. The order of the tracks themselves is kept and still has to agree.
    const auto sortedTracks = [](const VLPlistValue& root) {
        std::vector<VLPlistValue::Dict> tracks;
        if (const VLPlistValue* all = root.find("Tracks"))
            for (auto [key, record] : all->asDict()) {
                VLPlistValue::Dict entries = record.asDict();
                std::sort(entries.begin(), entries.end(),
                          [](const auto& a, const auto& b) { return a.first < b.first; });
                tracks.push_back(std::move(entries));
            }
        return tracks;
    };
    // The first write may lay a foreign file out anew, so it is not compared with its source byte
    // for byte. Reading that result and writing it again must then change nothing.
    for (const auto& [what, path] : files) {
        const QString once = home.path() + "/once.xml";
        const QString twice = home.path() + "/twice.xml";
        VLEmbeddedLibraryFile::write(once, VLEmbeddedLibraryFile::read(path));
        VLEmbeddedLibraryFile::write(twice, VLEmbeddedLibraryFile::read(once));
        EXPECT_EQ(bytes(once), bytes(twice)) << what;
        if (what == "generated")
            EXPECT_EQ(sortedTracks(VLPlistReader::readFile(once.toStdString())),
                      sortedTracks(VLPlistReader::readFile(path.toStdString())));
    }
}
