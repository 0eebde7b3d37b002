/*
 * Drives the artwork pipeline from the test's thread while its worker reads and scales pictures.
 * The usual path is to write an album folder, call `coverFor`, which answers at once with a
 * placeholder and has the album read, then drain the main-thread queue until the ready callback
 * reports the uid, and call `coverFor` again for the outcome. A changed `image` tells an album's
 * own cover from the placeholder. The fixture's `ready` set links callback and tests, and has to
 * be cleared before a second arrival of the same uid can be awaited.
 */
#include "VLTestPlatform.h"
#include "browser/VLArtworkPipeline.h"
#include "browser/VLImageFlowRenderer.h"
#include "browser/VLSideSurfaces.h"
#include "log/VLLog.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <atomic>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace
{

// Collects the log lines written while it exists (any thread).
class LogLines
{
public:
    LogLines()
    {
        // The sink holds `this`, so the destructor has to take it out before the mutex and the
        // lines are destroyed.
        VLSetLogSink([this](const QString& line) {
            std::lock_guard lock(mMutex);
            mLines << line;
        });
    }
    ~LogLines() { VLSetLogSink({}); }
    QString joined() const
    {
        std::lock_guard lock(mMutex);
        return mLines.join(u'\n');
    }

private:
    mutable std::mutex mMutex;
    QStringList mLines;
};

// A solid picture whose top left quarter is white: 600 by 600 gets a white square of 300 by 300.
QByteArray encoded(const QSize& size, const char* format, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // The temporary painter ends with this statement, so the painting is complete before `save`
    // reads the image.
    QPainter(&image).fillRect(QRect(QPoint(0, 0), size / 2), Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

class ArtworkPipeline : public ::testing::Test
{
protected:
    static constexpr int kSide = 120;

    // An album folder with a media file and, when `picture` is not empty, a picture beside it.
    QString album(const QString& name, const QString& picture = {}, const QByteArray& bytes = {})
    {
        const QString folder = services.home.path() + u'/' + name;
        QDir().mkpath(folder);
        // Creates an empty file, so there is no embedded artwork to find: the picture beside it is
        // the album's only source. The path returned serves the tests as both uid and media path.
        QFile(folder + QStringLiteral("/01 Track.mp3")).open(QIODevice::WriteOnly);
        if (!picture.isEmpty()) {
            QFile file(folder + u'/' + picture);
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
        }
        return folder + QStringLiteral("/01 Track.mp3");
    }

    std::unique_ptr<VLArtworkPipeline> make(std::size_t limit = 64u << 20)
    {
        // The callback writes to the fixture's `ready`, so a pipeline must not outlive the
        // fixture. The tests hold theirs as locals, which go first. The default bound is 64 *
        // 1048576 = 67108864 bytes.
        auto pipeline = std::make_unique<VLArtworkPipeline>(
            services.mainThread, limit, [this](const QString& uid) { ready.insert(uid); });
        pipeline->setSide(kSide);
        return pipeline;
    }

    // Lets the worker run until `uid` is ready (a real thread: waits, never for time).
    bool waitFor(const QString& uid)
    {
        // Gives up after 50 rounds, so a cover that never arrives fails the test instead of
        // hanging it. Returns at once if the uid was reported earlier.
        for (int i = 0; i < 50 && !ready.count(uid); ++i)
            services.mainThread.waitAndDrain(0.2);
        return ready.count(uid) > 0;
    }

    VLTestPlatform services;
    // Uids reported so far, placeholders that turned out final included. It has no lock, which
    // relies on the callback running while the test's thread drains the queue.
    std::set<QString> ready;
};

TEST_F(ArtworkPipeline, ReadsCoverFilesOnTheWorkerAndKeepsThePlaceholderForBadOnes)
{
    const QByteArray jpeg = encoded(QSize(600, 600), "JPG", Qt::red);
    const struct Case {
        const char* name;
        QString picture;
        QByteArray bytes;
        // Whether the album ends with its own picture instead of the placeholder.
        bool own;
        // Whether a read failure must be logged. An album without a picture is no failure: it
        // keeps the placeholder silently.
        bool logged;
    } cases[] = {
        {"jpeg", QStringLiteral("cover.jpg"), jpeg, true, false},
        {"png", QStringLiteral("Folder.PNG"), encoded(QSize(900, 500), "PNG", Qt::blue), true,
         false},
        {"none", QString(), {}, false, false},
        {"corrupt", QStringLiteral("cover.jpg"), QByteArray(4000, 'x'), false, true},
        {"truncated jpeg", QStringLiteral("cover.jpg"), jpeg.left(jpeg.size() / 2), false, true},
        {"truncated png", QStringLiteral("cover.png"),
         encoded(QSize(700, 700), "PNG", Qt::green).left(300), false, true},
    };
    auto pipeline = make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One collector per case, so a line logged for an earlier case cannot count for this one.
        LogLines log;
        const QString uid = album(QString::fromLatin1(c.name), c.picture, c.bytes);
        const VLArtworkPipeline::Cover first = pipeline->coverFor(uid, uid);
        ASSERT_TRUE(first.image);
        EXPECT_FALSE(first.image->isNull()); // the placeholder, drawn at once
        ASSERT_TRUE(waitFor(uid));
        const VLArtworkPipeline::Cover cover = pipeline->coverFor(uid, uid);
        EXPECT_EQ(cover.image != first.image, c.own);
        EXPECT_EQ(pipeline->isAnIcon(uid), !c.own);
        // Holds for placeholder and cover alike; the 900 by 500 picture must come out 120 wide
        // too.
        EXPECT_EQ(cover.image->width(), kSide);
        EXPECT_EQ(log.joined().contains(QStringLiteral("cannot read the cover")), c.logged)
            << log.joined().toStdString();
    }
}

TEST_F(ArtworkPipeline, KeepsTheMostRecentlyUsedCoversWithinItsBound)
{
    auto pipeline = make();
    QStringList uids;
    for (int i = 0; i < 5; ++i) {
        uids << album(QStringLiteral("a%1").arg(i), QStringLiteral("cover.png"),
                      encoded(QSize(500, 500), "PNG", QColor::fromHsv(i * 60, 200, 200)));
        pipeline->coverFor(uids.last(), uids.last());
        // Waiting for each cover before asking for the next fixes the order of use: 0, 1, 2, 3, 4.
        ASSERT_TRUE(waitFor(uids.last()));
    }
    // All five pictures have the same size, so a fifth of the total is the cost of one cover.
    const std::size_t one = pipeline->cacheBytes() / 5;
    // The order from oldest to newest becomes 1, 2, 3, 4, 0, so a bound of three covers drops 1
    // and 2.
    pipeline->coverFor(uids[0], uids[0]); // used again: the newest
    pipeline->setByteLimit(one * 3);
    EXPECT_LE(pipeline->cacheBytes(), one * 3);
    EXPECT_GT(pipeline->purgeCount(), 0u);
    ready.clear();
    // The newest three are still there; the oldest two are read again when drawn.
    const QString kept[] = {uids[0], uids[4], uids[3]};
    for (const QString& uid : kept)
        pipeline->coverFor(uid, uid);
    // Asked for after the kept ones: had any of those needed reading again, its job would have
    // been queued ahead of this one and reported by the time this one arrives.
    pipeline->coverFor(uids[1], uids[1]);
    ASSERT_TRUE(waitFor(uids[1]));
    for (const QString& uid : kept)
        EXPECT_EQ(ready.count(uid), 0u);
    EXPECT_LE(pipeline->cacheBytes(), one * 3);
}

TEST_F(ArtworkPipeline, NeverDropsBelowTheCoversOneFrameOfTheRowDraws)
{
    // A bound of two covers, for a row that shows more: the row's covers stay, or every frame would
    // ask again for the ones the last arrival pushed out.
    auto pipeline = make(1);
    const auto layout = VLImageFlowRenderer::layoutFor(QSize(2 * kSide, kSide * 3 / 2), 20);
    pipeline->setSide(layout.side);
    pipeline->setSurfaceLayout(layout);
    // Bytes of one cover with its reflection below: width times total height, at 4 bytes a pixel.
    const std::size_t cover =
        std::size_t(layout.side) *
        std::size_t(std::lround(layout.side * (1 + VLImageFlowRenderer::kReflectionFraction))) * 4;
    // `byteLimit` gives the bound in force, not the 1 passed in. A `sideCount` of 3, for example,
    // would need room for 2 * 3 + 1 = 7 covers.
    EXPECT_GE(pipeline->byteLimit(), cover * std::size_t(2 * layout.sideCount + 1));
    QStringList uids;
    for (int i = 0; i < 2 * layout.sideCount + 1; ++i) {
        uids << album(QStringLiteral("r%1").arg(i), QStringLiteral("cover.png"),
                      encoded(QSize(300, 300), "PNG", QColor::fromHsv(i * 30, 200, 200)));
        pipeline->coverFor(uids.last(), uids.last());
        ASSERT_TRUE(waitFor(uids.last()));
    }
    EXPECT_EQ(pipeline->purgeCount(), 0u);
    for (const QString& uid : uids)
        EXPECT_TRUE(pipeline->hasCover(uid)) << qPrintable(uid);
    // Without the row's layout the bound given holds.
    pipeline->setSurfaceLayout({});
    pipeline->setByteLimit(1);
    EXPECT_GT(pipeline->purgeCount(), 0u);
}

TEST_F(ArtworkPipeline, DropsCoversThatArriveAfterAFlush)
{
    auto pipeline = make();
    const QString uid = album(QStringLiteral("x"), QStringLiteral("cover.png"),
                              encoded(QSize(800, 800), "PNG", Qt::cyan));
    const VLArtworkPipeline::Cover placeholder = pipeline->coverFor(uid, uid);
    // The queue has not been drained since `coverFor`, so even a read that is already finished is
    // delivered after the flush.
    pipeline->flush(); // the library was read again meanwhile
    // Nothing is expected to arrive, so there is no uid to wait for; a few rounds give a late
    // result the chance to show up.
    for (int i = 0; i < 5; ++i)
        services.mainThread.waitAndDrain(0.05);
    EXPECT_FALSE(pipeline->isKnown(uid));
    EXPECT_EQ(pipeline->cacheBytes(), 0u);
    // Drawn again, the album is asked for again and gets its cover.
    EXPECT_EQ(pipeline->coverFor(uid, uid).image, placeholder.image);
    ASSERT_TRUE(waitFor(uid));
    EXPECT_NE(pipeline->coverFor(uid, uid).image, placeholder.image);
}

TEST_F(ArtworkPipeline, AResultForAPipelineThatWentAwayIsDropped)
{
    auto pipeline = make();
    for (int i = 0; i < 4; ++i) {
        const QString uid = album(QStringLiteral("g%1").arg(i), QStringLiteral("cover.jpg"),
                                  encoded(QSize(900, 900), "JPG", Qt::magenta));
        pipeline->coverFor(uid, uid);
    }
    // Goes away with four covers asked for and none delivered, as the queue was not drained in
    // between.
    pipeline.reset();
    for (int i = 0; i < 5; ++i)
        services.mainThread.waitAndDrain(0.05);
    EXPECT_TRUE(ready.empty());
}

// A large image's memory can take the thread that frees it milliseconds: what the main thread lets
// go of is freed on the worker, and once the pipeline has stopped, at once.
TEST_F(ArtworkPipeline, ImagesLetGoOfAreFreedOnTheWorker)
{
    // Pixels lent to a QImage, with a record of which thread gave them back. QImage does not own
    // such a buffer, so this object must outlive every copy of the image.
    struct Freed {
        std::vector<uchar> pixels = std::vector<uchar>(64 * 64 * 4);
        std::atomic<bool> done{false};
        std::thread::id on;
    };
    auto image = [](Freed& freed) {
        return QImage(
            freed.pixels.data(), 64, 64, QImage::Format_ARGB32_Premultiplied,
            [](void* info) {
                auto* f = static_cast<Freed*>(info);
                f->on = std::this_thread::get_id();
                // Set after `on`: whoever sees `done` true can then read `on` without a race.
                f->done = true;
            },
            &freed);
    };
    auto pipeline = make();
    Freed first;
    pipeline->release(image(first));
    // The worker may not have come to it yet, so this only rules out that `release` freed the
    // image on the calling thread.
    EXPECT_FALSE(first.done && first.on == std::this_thread::get_id());
    // A job after it runs once the worker has let go of it.
    bool done = false;
    pipeline->performOnWorker([] { return std::optional<QImage>(); },
                              [&](const std::optional<QImage>&) { done = true; });
    for (int i = 0; i < 50 && !done; ++i)
        services.mainThread.waitAndDrain(0.2);
    ASSERT_TRUE(done);
    EXPECT_TRUE(first.done);
    EXPECT_NE(first.on, std::this_thread::get_id());

    pipeline->stop();
    Freed second;
    pipeline->release(image(second));
    EXPECT_TRUE(second.done);
    EXPECT_EQ(second.on, std::this_thread::get_id());
}

TEST_F(ArtworkPipeline, LateArtworkReplacesThePlaceholderOfAnIcon)
{
    auto pipeline = make();
    const QString uid = album(QStringLiteral("embedded"));
    const VLArtworkPipeline::Cover placeholder = pipeline->coverFor(uid, uid);
    ASSERT_TRUE(waitFor(uid));
    ASSERT_TRUE(pipeline->isAnIcon(uid));
    // No value means that no late artwork was offered yet; afterwards it tells whether the artwork
    // offered was usable.
    EXPECT_FALSE(pipeline->didAddIcon(uid).has_value());

    std::optional<QImage> fetched;
    bool done = false;
    pipeline->performOnWorker(
        [] { return std::optional<QImage>(QImage(1000, 1000, QImage::Format_RGB32)); },
        [&](const std::optional<QImage>& artwork) {
            fetched = artwork;
            done = true;
        });
    for (int i = 0; i < 50 && !done; ++i)
        services.mainThread.waitAndDrain(0.2);
    ASSERT_TRUE(fetched);
    // The uid is already in the set from the placeholder's report; without this the next wait
    // would return before the new artwork is ready.
    ready.clear();
    pipeline->setInlinePreviewImage(uid, *fetched);
    ASSERT_TRUE(waitFor(uid));
    EXPECT_EQ(pipeline->didAddIcon(uid), std::optional<bool>(true));
    EXPECT_NE(pipeline->coverFor(uid, uid).image, placeholder.image);

    const QString other = album(QStringLiteral("nothing"));
    pipeline->coverFor(other, other);
    ASSERT_TRUE(waitFor(other));
    // A null image stands for a search that found nothing: the answer becomes false and the
    // placeholder stays.
    pipeline->setInlinePreviewImage(other, QImage());
    EXPECT_EQ(pipeline->didAddIcon(other), std::optional<bool>(false));
    EXPECT_EQ(pipeline->coverFor(other, other).image, placeholder.image);
}

TEST_F(ArtworkPipeline, MakesTheSideSurfacesWithEachCoverOnceToldTheRowsLayout)
{
    // A row whose covers are kSide pixels.
    const auto layout = VLImageFlowRenderer::layoutFor(QSize(640, 212), 40);
    ASSERT_EQ(layout.side, kSide);
    auto pipeline = make();
    struct Handed {
        QImage cover;
        VLSideSurfaces::Made left;
        VLSideSurfaces::Made right;
    };
    std::map<QString, Handed> handed;
    // The surfaces callback is not given a uid, so `wait` notes here which album is due. This
    // works only while one album at a time is outstanding.
    QString arriving;
    pipeline->setSurfacesReady([&](const QImage& cover, const VLImageFlowRenderer::Layout& l,
                                   VLSideSurfaces::Made left, VLSideSurfaces::Made right) {
        EXPECT_EQ(l.viewSize, layout.viewSize);
        handed[arriving] = {cover, std::move(left), std::move(right)};
    });
    auto wait = [&](const QString& uid) {
        arriving = uid;
        return waitFor(uid);
    };
    // Not told the layout yet: the cover comes alone.
    const QString early = album(QStringLiteral("early"), QStringLiteral("cover.png"),
                                encoded(QSize(500, 500), "PNG", Qt::yellow));
    pipeline->coverFor(early, early);
    ASSERT_TRUE(wait(early));
    EXPECT_TRUE(handed.empty());

    pipeline->setSurfaceLayout(layout);
    const QString uid = album(QStringLiteral("surfaces"), QStringLiteral("cover.jpg"),
                              encoded(QSize(700, 700), "JPG", Qt::darkCyan));
    const QString icon = album(QStringLiteral("icon"));
    pipeline->coverFor(uid, uid);
    ASSERT_TRUE(wait(uid));
    pipeline->coverFor(icon, icon);
    ASSERT_TRUE(wait(icon));
    // The icon album was reported ready too, but a placeholder is handed no surfaces.
    ASSERT_EQ(handed.size(), 1u);
    const Handed& made = handed[uid];
    // The cover drawn, and its surfaces as the main thread would make them.
    const QImage& cover = *pipeline->coverFor(uid, uid).image;
    // Equal keys mean that both share the same image data, not merely equal pixels.
    EXPECT_EQ(made.cover.cacheKey(), cover.cacheKey());
    for (const bool right : {false, true}) {
        const VLSideSurfaces::Made here = VLSideSurfaces::make(cover, layout, right);
        const VLSideSurfaces::Made& there = right ? made.right : made.left;
        EXPECT_EQ(there.origin, here.origin);
        EXPECT_TRUE(there.image == here.image) << (right ? "right" : "left");
    }

    // Covers of another side (the view was resized since): no surfaces until told the layout.
    pipeline->setSide(kSide + 20);
    handed.clear();
    ready.clear();
    pipeline->coverFor(early, early);
    ASSERT_TRUE(wait(early));
    EXPECT_TRUE(handed.empty());
}

} // namespace
