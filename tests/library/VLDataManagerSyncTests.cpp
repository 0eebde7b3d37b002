#include "LibraryTestSetup.h"
#include "LogCapture.h"

#include <QFile>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

using namespace fixture;

namespace
{

VLPlistValue albums(std::vector<const char*> titles)
{
    std::vector<std::pair<int64_t, VLPlistValue>> tracks;
    std::vector<int64_t> ids;
    int64_t id = 1;
    for (const char* title : titles) {
        tracks.push_back(track(id, {{"Album", S(title)}, {"Artist", S("A")}}));
        ids.push_back(id++);
    }
    return library(std::move(tracks), {playlist("Music", 9, ids, {{"Distinguished Kind", I(4)}})});
}

// A data manager that made its first load at launch and listens for the player's saves.
struct Sync : ::testing::Test {
    LibrarySetup setup{albums({"One", "Two"})};
    VLDataManager& manager = *setup.manager;

    void SetUp() override
    {
        setup.platform.defaults.setBool(QStringLiteral("SortByAlbum"), true);
        manager.processData();
        manager.applyFilterWithPlaylist(0);
        manager.installITunesObserver();
        setup.platform.mainThread.drain();
        setup.delegate.calls.clear();
    }
    // Writes the library and posts the player's save, with its "Library Revision" when given.
    void save(const VLPlistValue& library, std::optional<quint64> revision = std::nullopt)
    {
        write(setup.libraryPath, library);
        QVariantMap info;
        if (revision)
            info.insert(QStringLiteral("Library Revision"), *revision);
        setup.platform.distributedCenter.post(QStringLiteral("com.apple.iTunes.sourceSaved"), {},
                                              info);
    }
    // Runs the worker's main-thread tasks until `syncs` syncs have ended (endSyncOnMain always
    // applies the search again).
    void finishSync(int syncs = 1)
    {
        const auto ended = [&] {
            return setup.delegate.calls.count("applyFilterWithSearchString") >= syncs &&
                   !manager.isSyncing();
        };
        for (int i = 0; i < 100 && !ended(); ++i)
            setup.platform.mainThread.waitAndDrain(10);
        ASSERT_TRUE(ended());
    }
};

} // namespace

TEST_F(Sync, ASaveWithTheBrowserHiddenSyncsOnAWorker)
{
    save(albums({"One", "Two", "Three"}));
    // Until the main thread takes the hand-over it sees only the old index.
    EXPECT_EQ(manager.imageFlowItems().size(), 2);
    EXPECT_EQ(setup.shownTitles(), (QStringList{"One", "Two"}));
    finishSync();

    EXPECT_EQ(manager.imageFlowItems().size(), 3);
    EXPECT_EQ(setup.shownTitles(), (QStringList{"One", "Three", "Two"}));
    EXPECT_EQ(
        setup.delegate.calls,
        (QStringList{"refreshPlaylistsMenu", "applyFilterWithSearchString", "revealCurrentAlbum"}));
}

TEST_F(Sync, ASaveWhileTheBrowserIsVisibleSyncsAndKeepsTheSelectedAlbum)
{
    setup.browser.windowVisible = true;
    setup.browser.selected = 1; // Two
    save(albums({"One", "Two", "Three"}));
    finishSync();

    EXPECT_EQ(setup.shownTitles(), (QStringList{"One", "Three", "Two"}));
    // Two moved one place on without a glide, and nothing revealed the playing album.
    EXPECT_EQ(setup.browser.kept, (std::vector<std::pair<int, bool>>{{2, true}}));
    EXPECT_EQ(setup.browser.selected, 2);
    EXPECT_EQ(setup.delegate.calls,
              (QStringList{"refreshPlaylistsMenu", "applyFilterWithSearchString"}));

    // The selected album gone (its file with it): the last one now stands in its place.
    save(albums({"One"}));
    finishSync(2);
    EXPECT_EQ(setup.shownTitles(), (QStringList{"One"}));
    EXPECT_EQ(setup.browser.kept.back(), std::make_pair(0, false));
}

TEST_F(Sync, AnEmptyRowTakesTheFirstAlbumsAsTheyCome)
{
    setup.browser.windowVisible = true;
    save(albums({}));
    finishSync();
    EXPECT_TRUE(setup.shownTitles().isEmpty());
    save(albums({"One"}));
    finishSync(2);
    EXPECT_EQ(setup.shownTitles(), (QStringList{"One"}));
    // With nothing selected before, the playing album is revealed, as with the browser hidden.
    EXPECT_TRUE(setup.delegate.calls.contains(QStringLiteral("revealCurrentAlbum")));
}

TEST_F(Sync, ASaveDuringASyncIsLoadedAfterIt)
{
    save(albums({"One", "Two", "Three"}));
    while (!manager.isSyncing())
        std::this_thread::yield();
    save(albums({"One", "Two", "Three", "Four"}));
    finishSync(2);
    EXPECT_EQ(setup.delegate.calls.count(QStringLiteral("refreshPlaylistsMenu")), 2);
    EXPECT_EQ(manager.imageFlowItems().size(), 4) << "the last save is the one shown";
}

TEST_F(Sync, AnotherLibraryChosenBeforeTheWorkerRunsIsLoadedAfterTheSave)
{
    const QString other = setup.platform.home.path() + QStringLiteral("/Other.xml");
    write(other, albums({"Alpha", "Beta"}));
    setup.platform.defaults.setObject(QStringLiteral("iTunesLibraryPath"), other);
    save(albums({"One", "Two", "Three"}));
    // The worker may not have run yet; the choice must wait for it, not start another one (which
    // would wait on this thread for a worker that waits on it).
    ASSERT_TRUE(manager.isSyncing());
    manager.reloadLibrary();
    finishSync(2);
    EXPECT_EQ(manager.libURL().toLocalFile(), other);
    EXPECT_EQ(setup.shownTitles(), (QStringList{"Alpha", "Beta"}));
}

TEST_F(Sync, ASaveOfTheRevisionLoadedReadsNothing)
{
    save(albums({"One", "Two", "Three"}), 7);
    finishSync();
    // A save of play counts: the same revision, a file the browser need not read again.
    save(albums({"One", "Two", "Three", "Four"}), 7);
    EXPECT_FALSE(manager.isSyncing());
    EXPECT_EQ(setup.platform.mainThread.drain(), 0);
    EXPECT_EQ(manager.imageFlowItems().size(), 3);

    save(albums({"One", "Two", "Three", "Four"}), 8);
    finishSync(2);
    EXPECT_EQ(manager.imageFlowItems().size(), 4);
}

TEST_F(Sync, ALaterFailedSyncKeepsTheOldAlbums)
{
    LogCapture log;
    QFile file(setup.libraryPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<plist><dict><key>Tracks</key><dict></array></plist>");
    file.close();
    setup.platform.distributedCenter.post(QStringLiteral("com.apple.iTunes.sourceSaved"));
    finishSync();

    EXPECT_EQ(setup.shownTitles(), (QStringList{"One", "Two"}));
    EXPECT_EQ(manager.imageFlowItems().size(), 2);
    EXPECT_FALSE(setup.delegate.calls.contains(QStringLiteral("refreshPlaylistsMenu")));
    EXPECT_TRUE(setup.platform.alerts.alertsShown().empty());
    const QStringList lines = log.lines();
    EXPECT_EQ(lines.count(QStringLiteral("Checking if database location changed since launch...")),
              1);
    const qsizetype still = lines.indexOf(QStringLiteral("Still nothing. Cancelling sync..."));
    ASSERT_GE(still, 0);
    ASSERT_LT(still + 1, lines.size());
    EXPECT_TRUE(lines[still + 1].startsWith(QStringLiteral("Error: line 1")))
        << lines[still + 1].toStdString();
}

TEST_F(Sync, OneLoadAtATime)
{
    save(albums({"One", "Two", "Three"}));
    // The worker is under way (or waits for the hand-over): a second one ends at once.
    while (!manager.isSyncing())
        std::this_thread::yield();
    manager.detachedSync();
    finishSync();
    EXPECT_EQ(setup.delegate.calls.count(QStringLiteral("refreshPlaylistsMenu")), 1);
}

TEST_F(Sync, AManagerThatGoesAwayMidSyncWaitsForItsWorkerAndIsLeftAlone)
{
    save(albums({"One", "Two", "Three"}));
    while (!manager.isSyncing())
        std::this_thread::yield();
    // The worker stops at its next hand-over, which it does not wait for; the manager waits for
    // the worker, so that nothing of it runs once the program's main thread has gone.
    setup.manager.reset();
    // What the worker had queued for the main thread touches nothing.
    setup.platform.mainThread.drain();
    EXPECT_TRUE(setup.delegate.calls.isEmpty());
}

TEST_F(Sync, AnotherLibraryIsLoadedAtOnceEvenWithTheBrowserVisible)
{
    setup.browser.windowVisible = true;
    const QString other = setup.platform.home.path() + QStringLiteral("/Other.xml");
    write(other, albums({"Alpha", "Beta", "Gamma"}));
    setup.platform.defaults.setObject(QStringLiteral("iTunesLibraryPath"), other);
    manager.reloadLibrary();
    finishSync();
    EXPECT_EQ(manager.libURL().toLocalFile(), other);
    EXPECT_EQ(setup.shownTitles(), (QStringList{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(manager.currentPlaylistIndex(), 0);
}
