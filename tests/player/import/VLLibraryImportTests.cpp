// Reading files and folders into the embedded player's library: real tagged files in a tree made
// by the test, read on the import's worker threads and checked in the library file written.
#include "../sound/VLToneFiles.h"
#include "VLTestPlatform.h"
#include "player/VLPlayerPlaylist.h"
#include "player/VLPlayerSource.h"
#include "player/VLPlayerTrack.h"
#include "player/embedded/VLEmbeddedPlayer.h"
#include "player/embedded/import/VLLibraryImport.h"
#include "player/embedded/import/VLUserMusicFolder.h"
#include "plist/VLPlistReader.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/tpropertymap.h>

namespace
{

using Format = VLToneFiles::Format;

// Tags `path` with TagLib's generic properties ("TITLE", "ALBUMARTIST", "TRACKNUMBER", ...).
bool tag(const QString& path, const std::map<std::string, std::string>& values)
{
    // The FileRef is null when TagLib cannot open the file or does not know its type, and
    // file.file() may not be used then.
    TagLib::FileRef file(QFile::encodeName(path).constData());
    if (file.isNull())
        return false;
    TagLib::PropertyMap properties;
    for (const auto& [key, value] : values)
        properties.insert(key, TagLib::StringList(TagLib::String(value, TagLib::String::UTF8)));
    file.file()->setProperties(properties);
    return file.save();
}

// Embeds a front cover in a FLAC file.
bool addCover(const QString& path)
{
    TagLib::FLAC::File file(QFile::encodeName(path).constData());
    auto* cover = new TagLib::FLAC::Picture; // the file owns it
    cover->setType(TagLib::FLAC::Picture::FrontCover);
    cover->setMimeType("image/png");
    // Only the eight-byte PNG signature: the tests count the artwork and never decode it.
    cover->setData(TagLib::ByteVector("\x89PNG\r\n\x1a\n", 8));
    file.addPicture(cover);
    return file.save();
}

// Runs a real player and import against a temporary home. Tests build files under music(), call
// runImport(), then compare the summary, the count of save notifications and the library file read
// back from disk.
class ImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Observing starts before the launch, and the count is cleared after it, so that saves
        // made while launching are not taken for the import's.
        test.distributedCenter.addObserver(this, QStringLiteral("com.apple.iTunes.sourceSaved"),
                                           [this](const VLNotification&) { ++saves; });
        player->launch();
        saves = 0;
    }

    // The observer's callback captures `this`, so it must be gone before the fixture is.
    void TearDown() override { test.distributedCenter.removeObserver(this); }

    // With no argument this is the Music folder itself, with a trailing slash.
    QString music(const QString& relative = {}) const
    {
        return test.home.path() + QStringLiteral("/Music/") + relative;
    }

    // The tree: nested folders, a non-ASCII name, a symbolic-link loop, a file TagLib cannot
    // read, a file without tags, and a picture that is no music.
    void makeTree()
    {
        // gtest's ASSERT macros return from the function they stand in, which is why this helper
        // returns void; a failure ends the helper, not the calling test.
        ASSERT_TRUE(QDir().mkpath(music("Tones/Disc 1")));
        ASSERT_TRUE(QDir().mkpath(music("Ünïcødé/Ça")));
        ASSERT_TRUE(VLToneFiles::write(music("Tones/Disc 1/one.ogg"), Format::Ogg, 0.5));
        ASSERT_TRUE(tag(music("Tones/Disc 1/one.ogg"), {{"TITLE", "One"},
                                                        {"ARTIST", "Tone Maker"},
                                                        {"ALBUMARTIST", "Various"},
                                                        {"ALBUM", "Tones"},
                                                        {"TRACKNUMBER", "3/12"},
                                                        {"DISCNUMBER", "1/2"},
                                                        {"DATE", "2008"},
                                                        {"GENRE", "Test"},
                                                        {"COMMENT", "a comment"},
                                                        {"COMPILATION", "1"}}));
        ASSERT_TRUE(VLToneFiles::write(music("Ünïcødé/Ça/Été.flac"), Format::Flac, 0.5));
        ASSERT_TRUE(tag(music("Ünïcødé/Ça/Été.flac"), {{"TITLE", "Été"}, {"ARTIST", "Zoë"}}));
        // Comes after tag() has saved and closed the file, so the two TagLib handles never write
        // to it at once.
        ASSERT_TRUE(addCover(music("Ünïcødé/Ça/Été.flac")));
        ASSERT_TRUE(VLToneFiles::write(music("untagged.wav"), Format::Wav, 0.5));
        // The link sits inside the folder it points to, so following it blindly would give Disc
        // 1/loop/Disc 1/loop without end.
        ASSERT_TRUE(QFile::link(music("Tones"), music("Tones/Disc 1/loop")));
        QFile broken(music("Tones/broken.mp3"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        // The extension makes it count as music, while the zero bytes hold nothing to read: it is
        // found, then listed as unreadable.
        broken.write(QByteArray(4096, '\0'));
        broken.close();
        QFile cover(music("Tones/cover.jpg"));
        ASSERT_TRUE(cover.open(QIODevice::WriteOnly));
    }

    // Starts an import and drains the main thread's queue until the summary arrives. A run that
    // takes over 30 seconds fails the test instead of hanging it, and returns an empty summary.
    VLImportSummary runImport(const QStringList& paths, bool cancelAtOnce = false)
    {
        VLImportSummary result;
        bool done = false;
        EXPECT_TRUE(import.start(
            paths,
            [this](int done, int total) {
                // This `done` is the number of files read, not the flag of the same name outside.
                progress.push_back({done, total});
            },
            [&](const VLImportSummary& summary) {
                result = summary;
                done = true;
            }));
        // Cancelled before the queue is drained for the first time; the loop still waits, because
        // a cancelled import must report its summary too.
        if (cancelAtOnce)
            import.cancel();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done && std::chrono::steady_clock::now() < end)
            test.mainThread.waitAndDrain(0.05);
        EXPECT_TRUE(done);
        player->waitForSave(); // the import's save is written on the player's worker
        return result;
    }

    // The records of the library file as written, by name.
    std::map<QString, VLPlistValue> recordsByName() const
    {
        // emplace keeps the first record of a name, so the size of the map equals the number of
        // tracks only when all names differ.
        std::map<QString, VLPlistValue> byName;
        const VLPlistValue root = VLPlistReader::readFile(player->libraryPath().toStdString());
        for (const auto& [id, record] : root.find("Tracks")->asDict())
            byName.emplace(QString::fromStdString(record.find("Name")->asString()), record);
        return byName;
    }

    // The order of these members matters: the player needs the platform, the import needs both,
    // and destruction runs the other way round, import first.
    VLTestPlatform test;
    std::shared_ptr<VLEmbeddedPlayer> player = std::make_shared<VLEmbeddedPlayer>(
        test.platform(), test.home.dataHome() + QStringLiteral("/Vellicor/Library.xml"));
    VLLibraryImport import{*player, test.mainThread};
    // Not cleared between runs, so a second runImport() in a test adds to the pairs of the first.
    std::vector<std::pair<int, int>> progress;
    int saves = 0;
};

// A missing key gives "(none)", which keeps it apart from a key with empty text.
std::string text(const VLPlistValue& record, const char* key)
{
    const VLPlistValue* value = record.find(key);
    return value ? value->asString() : std::string("(none)");
}

// A missing key gives -1, so a test can check that a key was not written.
int64_t number(const VLPlistValue& record, const char* key)
{
    const VLPlistValue* value = record.find(key);
    return value ? value->asInteger() : -1;
}

TEST_F(ImportTest, ATreeIsReadIntoTheLibraryFileWithItsTags)
{
    makeTree();
    const VLImportSummary summary = runImport({music()});
    // The four are one.ogg, Été.flac, untagged.wav and broken.mp3; the last is found but not
    // added.
    EXPECT_EQ(summary.found, 4) << "the loop is entered once and the picture is left out";
    EXPECT_EQ(summary.added, 3);
    EXPECT_EQ(summary.unreadable, QStringList{music("Tones/broken.mp3")});
    EXPECT_FALSE(summary.cancelled);
    EXPECT_EQ(saves, 1) << "a few files: the library is saved once, at the end";
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), std::make_pair(4, 4)) << "files read of files to read";

    auto records = recordsByName();
    ASSERT_EQ(records.size(), 3u);
    const VLPlistValue& one = records.at("One");
    EXPECT_EQ(text(one, "Artist"), "Tone Maker");
    EXPECT_EQ(text(one, "Album Artist"), "Various");
    EXPECT_EQ(text(one, "Album"), "Tones");
    EXPECT_EQ(text(one, "Genre"), "Test");
    EXPECT_EQ(text(one, "Comments"), "a comment");
    // The tag "3/12" is split into number and count, as "1/2" is for the disc below.
    EXPECT_EQ(number(one, "Track Number"), 3);
    EXPECT_EQ(number(one, "Track Count"), 12);
    EXPECT_EQ(number(one, "Disc Number"), 1);
    EXPECT_EQ(number(one, "Disc Count"), 2);
    EXPECT_EQ(number(one, "Year"), 2008);
    // The Ogg file may be up to 60 ms off (440 to 560), while the WAV file below must give exactly
    // 500.
    EXPECT_NEAR(double(number(one, "Total Time")), 500, 60);
    EXPECT_TRUE(one.find("Compilation") && one.find("Compilation")->asBoolean());
    EXPECT_EQ(one.find("Date Added")->type(), VLPlistValue::Type::Date);
    EXPECT_EQ(text(one, "Persistent ID").size(), 16u);
    EXPECT_EQ(text(one, "Track Type"), "File");
    EXPECT_EQ(text(one, "Location"),
              QUrl::fromLocalFile(music("Tones/Disc 1/one.ogg")).toEncoded().toStdString());

    const VLPlistValue& ete = records.at("Été");
    EXPECT_EQ(text(ete, "Artist"), "Zoë");
    EXPECT_EQ(number(ete, "Artwork Count"), 1);
    EXPECT_EQ(number(one, "Artwork Count"), -1) << "no cover, no key";
    EXPECT_EQ(QUrl(QString::fromStdString(text(ete, "Location"))).toLocalFile(),
              music("Ünïcødé/Ça/Été.flac"));
    EXPECT_EQ(number(records.at("untagged"), "Total Time"), 500) << "the title from the name";

    // The running player must hold the same three tracks, not just the file on disk.
    auto libraryList = player->sources().at(0)->playlists().at(0);
    EXPECT_EQ(libraryList->tracks().size(), 3u);
}

TEST_F(ImportTest, ManyFilesReachTheLibraryInBatchesWhileTheRestIsRead)
{
    ASSERT_TRUE(QDir().mkpath(music("Many")));
    ASSERT_TRUE(VLToneFiles::write(music("Many/00.ogg"), Format::Ogg, 0.1));
    // No TITLE is set, so each copy is named after its file. The names 00 and 001 to 119 all
    // differ, which the count by name at the end depends on.
    ASSERT_TRUE(tag(music("Many/00.ogg"), {{"ARTIST", "Batcher"}, {"ALBUM", "Many"}}));
    for (int i = 1; i < 120; ++i)
        ASSERT_TRUE(
            QFile::copy(music("Many/00.ogg"), music("Many/%1.ogg").arg(i, 3, 10, QChar(u'0'))));
    const VLImportSummary summary = runImport({music()});
    EXPECT_EQ(summary.added, 120);
    // Three batches (50, 50 and 20 files), each saved; a batch that comes while the one before
    // is being written is saved after it.
    EXPECT_GE(saves, 2) << "the first batches are in the library before the import ends";
    EXPECT_EQ(recordsByName().size(), 120u);
}

TEST_F(ImportTest, ASecondImportAddsOnlyWhatIsNew)
{
    makeTree();
    runImport({music()});
    ASSERT_TRUE(VLToneFiles::write(music("Tones/new.wav"), Format::Wav, 0.2));
    saves = 0;
    // untagged.wav is given twice, through its folder and by itself, yet counts once among the
    // three known files.
    const VLImportSummary again = runImport({music(), music("untagged.wav")});
    EXPECT_EQ(again.added, 1);
    EXPECT_EQ(again.known, 3);
    EXPECT_EQ(saves, 1);

    const VLImportSummary nothing = runImport({music()});
    EXPECT_EQ(nothing.added, 0);
    // `saves` was not reset after the run before, so 1 means that this run added none.
    EXPECT_EQ(saves, 1) << "nothing new, nothing saved";
    EXPECT_EQ(recordsByName().size(), 4u);
}

TEST_F(ImportTest, ACancelledImportEndsAndKeepsTheLibraryWhole)
{
    makeTree();
    // How many files get in before the cancel takes hold depends on the worker threads, so the
    // checks below are relative to `added`: if one was added, the file holds one and the next
    // import must add two.
    const VLImportSummary summary = runImport({music()}, true);
    EXPECT_TRUE(summary.cancelled);
    EXPECT_LE(summary.added, 3);
    EXPECT_EQ(recordsByName().size(), size_t(summary.added));
    EXPECT_FALSE(import.isRunning());
    EXPECT_EQ(runImport({music()}).added, 3 - summary.added) << "the rest comes with the next";
}

TEST_F(ImportTest, MissingPathsAreListedAndAnotherImportWaits)
{
    EXPECT_EQ(runImport({music("nowhere")}).unreadable, QStringList{music("nowhere")});
    makeTree();
    // No callbacks are given, as this test does not wait for the summary. Nothing drains the main
    // thread between the two calls, so the second meets an import still under way.
    EXPECT_TRUE(import.start({music()}, {}, {}));
    EXPECT_FALSE(import.start({music()}, {}, {})) << "one import at a time";
}

TEST_F(ImportTest, APlayerThatQuitMeanwhileAddsNothingAndTheImportEnds)
{
    makeTree();
    bool finished = false;
    // runImport() cannot be used here: it drains the queue itself and would leave no moment to
    // quit the player between start and summary.
    ASSERT_TRUE(import.start({music()}, {}, [&](const VLImportSummary& summary) {
        finished = true;
        EXPECT_EQ(summary.added, 0);
    }));
    player->quit();
    // The summary must come even though the player has quit, or the loop runs into its limit.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!finished && std::chrono::steady_clock::now() < end)
        test.mainThread.waitAndDrain(0.05);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(import.isRunning());
}

TEST(MusicFolder, IsReadFromTheUserDirsFileAndHoldsMusicOnlyWithMediaFiles)
{
    VLTestHome home;
    const QString folder = home.path() + QStringLiteral("/Tunes");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/deep/down")));
    QFile dirs(home.configHome() + QStringLiteral("/user-dirs.dirs"));
    ASSERT_TRUE(QDir().mkpath(home.configHome()));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    // $HOME stands in the file unexpanded; path() has to return the full folder.
    dirs.write("XDG_MUSIC_DIR=\"$HOME/Tunes\"\n");
    // Closing flushes the text to disk before path() reads it.
    dirs.close();
    EXPECT_EQ(VLUserMusicFolder::path(), folder);
    // Subfolders alone do not count as music.
    EXPECT_FALSE(VLUserMusicFolder::holdsMusic(folder));
    // Two levels down, with an upper-case extension and no content: the search must go deep,
    // ignore case and judge by name.
    QFile song(folder + QStringLiteral("/deep/down/song.MP3"));
    ASSERT_TRUE(song.open(QIODevice::WriteOnly));
    song.close();
    EXPECT_TRUE(VLUserMusicFolder::holdsMusic(folder));
    EXPECT_FALSE(VLUserMusicFolder::holdsMusic(home.path() + QStringLiteral("/nowhere")));
}

} // namespace
