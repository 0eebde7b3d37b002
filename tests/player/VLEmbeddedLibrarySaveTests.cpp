// Saving the embedded player's library on its worker: changes during a save, quitting during one,
// and a write that fails.
#include "VLPlayerFixture.h"
#include "log/VLLog.h"
#include "player/embedded/VLEmbeddedLibraryFile.h"

#include <QDir>
#include <QFile>

namespace
{

using Fixture = VLPlayerFixture;

const QString kSourceSaved = QStringLiteral("com.apple.iTunes.sourceSaved");

// The names of the playlists in the library file as it stands on disk.
QStringList savedPlaylistNames(const QString& path)
{
    QStringList names;
    for (const auto& list : VLEmbeddedLibraryFile::read(path).playlists)
        names.append(list->name);
    return names;
}

class SaveTest : public Fixture
{
protected:
    void SetUp() override { player->launch(); }

    void makePlaylist(const QString& name) { player->makePlaylist(name, *player->sources()[0]); }

    // The delayed save comes due and starts on the worker.
    void saveComesDue() { test.clock.advance(VLEmbeddedPlayer::kSaveDelay); }

    // Drains the main thread, as its event loop would, until every save has handed over.
    bool drainUntilSaved()
    {
        for (int i = 0; i < 600 && player->hasUnsavedChanges(); ++i)
            test.mainThread.waitAndDrain(0.05);
        return !player->hasUnsavedChanges();
    }
};

TEST_F(SaveTest, AChangeDuringASaveIsSavedAfterIt)
{
    makePlaylist(QStringLiteral("First"));
    saveComesDue();
    makePlaylist(QStringLiteral("Second")); // while the first save may still be writing
    saveComesDue();                         // due while the first has not handed over
    EXPECT_TRUE(player->hasUnsavedChanges());

    ASSERT_TRUE(drainUntilSaved());
    EXPECT_EQ(posted(kSourceSaved).size(), 2u) << "one more save after the one in progress";
    const QStringList names = savedPlaylistNames(library.path);
    EXPECT_TRUE(names.contains("First"));
    EXPECT_TRUE(names.contains("Second")) << "the file ends with the newer library";
}

TEST_F(SaveTest, QuittingDuringASaveLosesNothing)
{
    makePlaylist(QStringLiteral("First"));
    saveComesDue();
    makePlaylist(QStringLiteral("Second")); // not yet due when the player quits
    player->quit();

    EXPECT_FALSE(player->hasUnsavedChanges());
    EXPECT_EQ(posted(kSourceSaved).size(), 2u);
    const QStringList names = savedPlaylistNames(library.path);
    EXPECT_TRUE(names.contains("First"));
    EXPECT_TRUE(names.contains("Second"));
    test.mainThread.drain(); // the hand-offs queued by the worker find nothing left to do
    EXPECT_EQ(posted(kSourceSaved).size(), 2u);
}

TEST_F(SaveTest, AFailedWriteIsLoggedAndTriedAgainOnTheNextSave)
{
    VLSetLogType(1);
    // A folder where the file goes: the write cannot replace it, whoever runs the test.
    ASSERT_TRUE(QFile::remove(library.path));
    ASSERT_TRUE(QDir().mkpath(library.path));
    makePlaylist(QStringLiteral("Kept"));
    saveComesDue();
    player->waitForSave();

    EXPECT_TRUE(posted(kSourceSaved).empty());
    ASSERT_EQ(logLines.filter("iTunes could not save its library").size(), 1)
        << logLines.join(QLatin1Char(10)).toStdString();
    EXPECT_TRUE(logLines.filter("iTunes could not save its library")[0].contains(library.path));
    EXPECT_TRUE(player->hasUnsavedChanges());
    QStringList names;
    for (const auto& list : player->sources()[0]->playlists())
        names.append(list->name());
    EXPECT_TRUE(names.contains("Kept")) << "the library stays in memory";

    ASSERT_TRUE(QDir(library.path).removeRecursively());
    makePlaylist(QStringLiteral("Later"));
    saveComesDue();
    player->waitForSave();
    EXPECT_EQ(posted(kSourceSaved).size(), 1u);
    EXPECT_FALSE(player->hasUnsavedChanges());
    const QStringList saved = savedPlaylistNames(library.path);
    EXPECT_TRUE(saved.contains("Kept")) << "the change the failed save held is written now";
    EXPECT_TRUE(saved.contains("Later"));
}

} // namespace

TEST_F(SaveTest, ASaveCarriesTheRevisionOfWhatAReaderOfTheLibraryShows)
{
    const auto savedRevision = [this] {
        saveComesDue();
        EXPECT_TRUE(drainUntilSaved());
        return posted(kSourceSaved)
            .back()
            .userInfo.value(VLEmbeddedPlayer::kLibraryRevisionKey)
            .toULongLong();
    };
    makePlaylist(QStringLiteral("First"));
    const quint64 first = savedRevision();
    // A rating is no change of the contents: the same revision.
    player->sources()[0]->userPlaylists()[0]->tracks().at(0)->setRating(80);
    EXPECT_EQ(savedRevision(), first);
    makePlaylist(QStringLiteral("Second"));
    EXPECT_GT(savedRevision(), first);
    EXPECT_EQ(posted(kSourceSaved).size(), 3u);
}
