/*
 * Runs the reader, the album index and VLCheckLibrary over whole library files from a shared
 * folder named by an environment variable, and over one small library written on the spot. Where
 * the samples are not there, their tests skip instead of failing. The samples are checked by
 * counts, by single records and, for the malformed one, along the error path through the reader,
 * the manager and the command's printed output.
 */
#include "LibraryTestSetup.h"
#include "LogCapture.h"
#include "library/VLCheckLibrary.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace
{

// What one sample file must yield. The ID total checks the playlists' items as well: for the first
// sample, 493 IDs less 402 tracks leave 91 playlist items.
struct Sample {
    const char* file;
    qsizetype tracks;
    qsizetype playlists;
    qsizetype trackIDs; // "Track ID" keys: tracks plus playlist items
};

// The counts the samples' notes give.
const Sample kSamples[] = {
    {"libpytunes-test-library.xml", 402, 11, 493},
    {"cervantes-windows-itunes10-small.xml", 6, 14, 25},
    {"csharp-itunes10-windows-bom-dangling-refs.xml", 30, 15, 932},
    {"french-locale-itunes12-56tracks.xml", 56, 9, 224},
    {"german-locale-itunes11-empty-library.xml", 0, 11, 0},
    {"ituneslocationfinder-applemusic-remote-noplaylists.xml", 8, 0, 8},
    {"perl-mac-itunes-library-itunes7-18tracks.xml", 18, 2, 52},
    {"py4e-csev-itunes12.3-404tracks-podcasts-urls.xml", 404, 13, 1192},
    {"scholnicks-itunes11-unicode-smart.xml", 3, 11, 12},
};

// Returns an empty string when the variable is not set. The tests then find no folder or file
// there and skip.
QString samplesDir()
{
    const QByteArray shared = qgetenv("VL_SHARED_DIR");
    return shared.isEmpty() ? QString() : QString::fromLocal8Bit(shared) + "/library-samples";
}

// A missing file and an unreadable one both give an empty result, with the reason in error.
std::optional<VLLibraryContents> readSample(const QString& name, VLLibraryError& error)
{
    return VLDataManager::dictionaryFromPropertyListURL(
        QUrl::fromLocalFile(samplesDir() + u'/' + name), error);
}

} // namespace

TEST(VLLibrarySamples, EverySampleLoadsWithTheCountsItHolds)
{
    if (!QFileInfo(samplesDir()).isDir())
        GTEST_SKIP() << "no library samples here";
    // Counts the samples that were found. Single files may be missing, but a folder with none of
    // them fails at the end, so the test cannot pass without having read anything.
    int seen = 0;
    for (const Sample& sample : kSamples) {
        const QString name = QString::fromUtf8(sample.file);
        if (!QFileInfo::exists(samplesDir() + u'/' + name))
            continue;
        ++seen;
        VLLibraryError error;
        const auto contents = readSample(name, error);
        // Stops the whole test, not only this sample, because the contents are dereferenced from
        // here on.
        ASSERT_TRUE(contents) << sample.file << ": " << error.description.toStdString();
        EXPECT_EQ(contents->tracks->size(), sample.tracks) << sample.file;
        EXPECT_EQ(contents->playlists.size(), sample.playlists) << sample.file;
        qsizetype ids = 0;
        for (const VLTrackRef& track : contents->tracks->records()) {
            // has() adds 1 or 0, so a track without its own "Track ID" is left out of the total.
            ids += track->has(VLTrackRecord::Key::TrackID);
            // Looking a record up by its own ID has to lead back to it, which fails if the map's
            // key and the ID inside the record differ.
            EXPECT_EQ(contents->tracks->find(track->trackID()), track) << sample.file;
        }
        // Items are counted without looking up their tracks, and a track in several playlists
        // counts once in each of them.
        for (const VLPlaylistRecord& playlist : contents->playlists)
            ids += playlist.trackIDs.size();
        EXPECT_EQ(ids, sample.trackIDs) << sample.file;
        // The album index takes every sample.
        const auto albums = VLDataManager::buildIndex(contents->tracks->records());
        // An album needs at least one track, so there can be no more albums than tracks. For the
        // sample without tracks this means 0.
        EXPECT_LE(albums.size(), sample.tracks);
    }
    EXPECT_GT(seen, 0);
}

TEST(VLLibrarySamples, RecordsReadAsTheFileWritesThem)
{
    VLLibraryError error;
    const auto windows = readSample(QStringLiteral("cervantes-windows-itunes10-small.xml"), error);
    // Only this first file decides about skipping. Once it is there, the others are expected too,
    // and a missing one fails the test.
    if (!windows)
        GTEST_SKIP() << "no library samples here";
    const VLTrackRef kalimba = windows->tracks->find(164);
    ASSERT_TRUE(kalimba);
    EXPECT_EQ(kalimba->name(), QStringLiteral("Kalimba"));
    EXPECT_EQ(kalimba->persistentID(), QStringLiteral("7508F901D8A69A12"));
    // The drive letter and the encoded space stay as the file has them, since the reader does not
    // convert locations.
    EXPECT_EQ(kalimba->location(),
              QStringLiteral("file://localhost/C:/Users/Public/Music/Sample%20Music/Kalimba.mp3"));
    EXPECT_EQ(windows->tracks->find(159)->genre(), QStringLiteral("Rap & Hip-Hop"));

    const auto unicode = readSample(QStringLiteral("scholnicks-itunes11-unicode-smart.xml"), error);
    ASSERT_TRUE(unicode);
    bool found = false;
    // The title has a dash outside ASCII, so a wrong decoding of the file would leave found false.
    for (const VLTrackRef& track : unicode->tracks->records())
        found |= track->name() == QStringLiteral("Cloudy Now – Encore");
    EXPECT_TRUE(found);

    const auto py4e =
        readSample(QStringLiteral("py4e-csev-itunes12.3-404tracks-podcasts-urls.xml"), error);
    ASSERT_TRUE(py4e);
    qsizetype streams = 0;
    for (const VLTrackRef& track : py4e->tracks->records())
        streams += track->isStream();
    EXPECT_EQ(streams, 3);
}

// The same broken file goes through three layers: the plain read, a manager's first load, and the
// command line check.
TEST(VLLibrarySamples, TheMalformedSampleTakesTheErrorPath)
{
    const QString path = samplesDir() + "/malformed/handtruncated-itunes11-mismatched-tag.xml";
    if (!QFileInfo::exists(path))
        GTEST_SKIP() << "no library samples here";
    VLLibraryError error;
    EXPECT_FALSE(VLDataManager::dictionaryFromPropertyListURL(QUrl::fromLocalFile(path), error));
    // The description starts with the line where the parser gave up, so this also checks that
    // lines are counted correctly through a long file.
    EXPECT_TRUE(error.description.startsWith(QStringLiteral("line 655")))
        << error.description.toStdString();

    VLTestPlatform platform;
    RecordingDelegate delegate;
    RecordingBrowser browser;
    // Stored before the manager is built, so that the constructor takes this path and does not ask
    // the user.
    platform.defaults.setObject(QStringLiteral("iTunesLibraryPath"), path);
    VLDataManager manager(platform.platform(), delegate, browser);
    manager.processData();
    // The constructor accepts the file without reading it well enough to object, so the one call
    // recorded comes from the failed load.
    EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("terminate")});
    EXPECT_TRUE(manager.imageFlowItems().isEmpty());

    QString output;
    QTextStream out(&output);
    // A library that cannot be read gives the exit value 1, and the message goes to the given
    // stream, not only to the log.
    EXPECT_EQ(VLCheckLibrary(path, out), 1);
    EXPECT_TRUE(output.startsWith(
        QStringLiteral("Could not get any data out of XML file. Error: line 655")))
        << output.toStdString();
}

// The three tracks cover one case each: an ordinary one, one without a location in the same album,
// and a stream without an album.
TEST(VLCheckLibrary, SummarisesALibrary)
{
    VLTestHome home;
    const QString path = home.path() + QStringLiteral("/Lib.xml");
    using namespace fixture;
    write(path, library({track(1, {{"Album", S("A")}, {"Artist", S("X")}}),
                         track(2, {{"Album", S("A")}, {"Artist", S("X")}}, false),
                         track(3, {{"Name", S("Radio")}, {"Track Type", S("URL")}})},
                        {playlist("Library", 1, {1, 2, 3}, {{"Master", B(true)}}),
                         playlist("Mine", 2, {1})}));
    QString output;
    QTextStream out(&output);
    LogCapture log;
    EXPECT_EQ(VLCheckLibrary(path, out), 0);
    // The log counts what the summary counts: the track without a location is in an album.
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("nil location (1 tracks)")});
    const QStringList lines = output.split(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("Tracks: 3")));
    // The master list is in the file but is not offered, which leaves "Mine".
    EXPECT_TRUE(lines.contains(QStringLiteral("Playlists offered: 1 (of 2 in the file)")));
    // Tracks 1 and 2 share album and artist and make one album. The stream, which names no album,
    // accounts for the second.
    EXPECT_TRUE(lines.contains(QStringLiteral("Albums: 2")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Streams: 1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Tracks without a location: 1")));
    // Only the label is checked, as the time differs from run to run.
    EXPECT_TRUE(output.contains(QStringLiteral("Load time: ")));
}
