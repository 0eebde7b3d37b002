/*
 * Turns album locations and late artwork into reflected covers on one worker thread and keeps the
 * finished images in a least-recently-used cache on the main thread. coverFor answers at once from
 * the cache and queues a request on a miss; runWorker decodes and scales the picture and posts a
 * result, which coverArrived stores and announces. The two threads meet in Shared, whose mutex
 * guards the queue, the images to free and the stop flag, while a generation counter marks work
 * overtaken by flush. The album table and use list belong to the main thread and take no lock.
 */
#include "VLArtworkPipeline.h"

#include "VLImageFlowRenderer.h"
#include "images/VLImageEffects.h"
#include "images/VLImages.h"
#include "log/VLLog.h"
#include "thread/VLMainThread.h"
#include "thread/VLThreadPriority.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QUrl>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace
{

// Covers asked for while the user flips quickly pile up; the oldest are dropped (and asked for
// again if they come back into view).
constexpr std::size_t kMaxPending = 48;

// The worker thread's nice value, above the main thread's.
constexpr int kWorkerNice = 10;

// A file URL that names no local file gives an empty string, which loadCover takes as "no
// picture"; text without the "file:" prefix passes through as a path.
QString localPath(const QString& location)
{
    if (location.startsWith(QLatin1String("file:"))) {
        const QUrl url(location);
        return url.isLocalFile() ? url.toLocalFile() : QString();
    }
    return location;
}

// A JPEG cut short still decodes (the missing part comes out grey): look for its end marker.
bool isTruncatedJPEG(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A file without the JPEG start marker, such as a PNG, is not judged here and counts as
    // complete.
    if (file.read(2) != QByteArray("\xFF\xD8", 2))
        return false;
    // The marker is searched for in the last 4096 bytes, since other data may follow it; a
    // 3000-byte file is searched whole.
    const qint64 tail = qMin<qint64>(file.size(), 4096);
    file.seek(file.size() - tail);
    return !file.read(tail).contains(QByteArray("\xFF\xD9", 2));
}

// Returns a null image on failure, with the reason in `error` when that is given.
QImage readScaled(const QString& path, int maxSide, QString* error)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Scaling during the decode avoids holding the full-size picture: with maxSide 512, a 2000 x
    // 1000 file is read as 512 x 256. Smaller pictures are not enlarged.
    if (size.isValid() && (size.width() > maxSide || size.height() > maxSide))
        reader.setScaledSize(size.scaled(maxSide, maxSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString();
    } else if (isTruncatedJPEG(path)) {
        if (error)
            *error = QStringLiteral("the file ends before the picture does");
        image = QImage();
    }
    return image;
}

QImage prepare(const QImage& source, int side)
{
    return appendReflectionToImage(thumbnailWithSize(source, QSize(side, side)),
                                   VLImageFlowRenderer::kReflectionFraction)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

// One queue entry of three kinds: a job (`job` is set), late artwork (`isArtwork`), or a cover to
// read. Jobs leave `generation` at 0, as the worker does not check it for them.
struct VLArtworkPipeline::Request {
    unsigned generation = 0;
    QString uid;
    int side = 0;
    QString location; // a cover to read beside this media file, or
    QImage artwork;   // the late artwork to prepare (`isArtwork`), or
    bool isArtwork = false;
    // The layout whose side surfaces to make with the cover, if any.
    std::optional<VLImageFlowRenderer::Layout> surfaces;
    Job job; // a job of the view's
    JobDone done;
};

struct VLArtworkPipeline::Result {
    unsigned generation = 0;
    QString uid;
    int side = 0;
    bool isArtwork = false;
    bool own = false; // a picture was found
    QImage prepared;
    std::optional<VLImageFlowRenderer::Layout> surfaces; // `left` and `right` were made for it
    VLSideSurfaces::Made left;
    VLSideSurfaces::Made right;
};

// What the pipeline shares with its worker thread.
struct VLArtworkPipeline::Shared {
    explicit Shared(VLMainThread& m) : mainThread(m) {}

    // Any thread. Hands `task` to the main thread unless the pipeline is going away.
    void post(std::function<void()> task)
    {
        // The lock is held across the hand-over, so once stop() has set `stopping` no further task
        // can be posted.
        std::lock_guard lock(mutex);
        if (!stopping)
            mainThread.perform(std::move(task), false);
    }

    VLMainThread& mainThread;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Request> queue;    // under `mutex`, newest first
    std::vector<QImage> released; // under `mutex`: images the worker is to free (release)
    bool stopping = false;        // under `mutex`
    std::atomic<unsigned> generation{0};
    // Cleared by stop(). Posted tasks hold Shared alive and test this pointer, so one that runs
    // after the pipeline is gone does nothing.
    VLArtworkPipeline* owner = nullptr; // main thread only
};

void VLArtworkPipeline::runWorker(const std::shared_ptr<Shared>& shared)
{
    // Where the worker and the main thread share a core, the main thread's frames come first.
    VLThreadPriority::setCurrentNice(kWorkerNice);
    for (;;) {
        Request request;
        std::vector<QImage> released; // freed at the end of the turn, outside the lock
        {
            std::unique_lock lock(shared->mutex);
            shared->wake.wait(lock, [&] {
                return shared->stopping || !shared->queue.empty() || !shared->released.empty();
            });
            // Tested before the queue, so a stop wins over waiting work.
            if (shared->stopping)
                return;
            released.swap(shared->released);
            // Woken just to free images: leaving the turn destroys `released` after the inner
            // scope has let go of the lock.
            if (shared->queue.empty())
                continue;
            request = std::move(shared->queue.front());
            shared->queue.pop_front();
        }
        // Frees the images before the slow work below, so that their memory is not held during a
        // decode.
        released.clear();
        if (request.job) {
            std::optional<QImage> image = request.job();
            shared->post([shared, done = std::move(request.done), image] {
                if (shared->owner)
                    done(image);
            });
            continue;
        }
        // Skips the decode for a request made before a flush. Jobs were handled above and survive
        // a flush.
        if (request.generation != shared->generation.load())
            continue;
        Result result;
        result.generation = request.generation;
        result.uid = request.uid;
        result.side = request.side;
        result.isArtwork = request.isArtwork;
        QImage source = request.artwork;
        if (!request.isArtwork) {
            QString error;
            source = VLArtworkPipeline::loadCover(request.location, VLArtworkPipeline::kSourceSide,
                                                  &error);
            // A folder without pictures leaves `error` empty and is not logged; that album simply
            // becomes an icon.
            if (!error.isEmpty())
                VLSystemLog(VLFormat("Cover flow: cannot read the cover of %@: %@",
                                     localPath(request.location), error));
        } else if (source.width() > VLArtworkPipeline::kSourceSide ||
                   source.height() > VLArtworkPipeline::kSourceSide) {
            // Late artwork gets the same bound as a cover file: 1024 x 768 becomes 512 x 384,
            // while 300 x 300 stays as it is.
            source = source.scaled(VLArtworkPipeline::kSourceSide, VLArtworkPipeline::kSourceSide,
                                   Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        result.own = !source.isNull();
        if (result.own) {
            result.prepared = prepare(source, request.side);
            if (request.surfaces) {
                result.left = VLSideSurfaces::make(result.prepared, *request.surfaces, false);
                result.right = VLSideSurfaces::make(result.prepared, *request.surfaces, true);
                result.surfaces = request.surfaces;
            }
        }
        shared->post([shared, result = std::move(result)] {
            if (shared->owner)
                shared->owner->coverArrived(result);
        });
        // Decoding, scaling and the surfaces ran partly on Qt's pool threads: they yield to the
        // main thread as this one does.
        VLThreadPriority::lowerPooledThreads(kWorkerNice);
    }
}

VLArtworkPipeline::VLArtworkPipeline(VLMainThread& mainThread, std::size_t byteLimit,
                                     CoverReady coverReady)
    : mShared(std::make_shared<Shared>(mainThread)), mCoverReady(std::move(coverReady)),
      mByteLimit(byteLimit)
{
    // The owner is set before the thread starts, and the thread starts in the body, when the other
    // members are already constructed.
    mShared->owner = this;
    mWorker = std::thread(runWorker, mShared);
}

VLArtworkPipeline::~VLArtworkPipeline()
{
    stop();
}

// May be called again, as the destructor does after an explicit stop: the join is skipped once the
// thread has been joined.
void VLArtworkPipeline::stop()
{
    mShared->owner = nullptr;
    {
        std::lock_guard lock(mShared->mutex);
        mShared->stopping = true;
        mShared->queue.clear();
    }
    mShared->wake.notify_all();
    if (mWorker.joinable())
        mWorker.join();
}

QImage VLArtworkPipeline::loadCover(const QString& location, int maxSide, QString* error)
{
    const QString path = localPath(location);
    if (path.isEmpty())
        return {};
    // Only the folder has to exist; the media file itself is not checked.
    const QDir folder = QFileInfo(path).dir();
    if (!folder.exists())
        return {};
    static const QStringList preferred = {QStringLiteral("cover"), QStringLiteral("folder"),
                                          QStringLiteral("front"), QStringLiteral("album"),
                                          QStringLiteral("artwork")};
    const QStringList pictures = folder.entryList(
        {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png")},
        QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    // The stems form the outer loop, so their order beats the alphabet: with "album.jpg" and
    // "folder.png" present, "folder.png" is taken. The first match is final, even if it cannot be
    // read.
    for (const QString& stem : preferred)
        for (const QString& name : pictures)
            if (QFileInfo(name).completeBaseName().compare(stem, Qt::CaseInsensitive) == 0)
                return readScaled(folder.filePath(name), maxSide, error);
    // Without a preferred name, the first picture by name, ignoring case, is used.
    return pictures.isEmpty() ? QImage()
                              : readScaled(folder.filePath(pictures.first()), maxSide, error);
}

void VLArtworkPipeline::setSide(int side)
{
    if (side == mSide || side <= 0)
        return;
    mSide = side;
    mPlaceholder = prepare(VLImages::imageNamed(QStringLiteral("album.png")), side);
}

void VLArtworkPipeline::setSurfaceLayout(const VLImageFlowRenderer::Layout& layout)
{
    mSurfaceLayout = layout;
}

std::optional<VLImageFlowRenderer::Layout> VLArtworkPipeline::surfacesToMake() const
{
    // The layout's side must equal the current one, or the surfaces would not fit the covers.
    // After setSide changes the size, covers come without surfaces until setSurfaceLayout follows.
    if (!mSurfacesReady || mSurfaceLayout.side != mSide || mSide <= 0)
        return std::nullopt;
    return mSurfaceLayout;
}

// The returned pointer refers to the pipeline's own image, so use it before anything that may
// store, trim or flush.
VLArtworkPipeline::Cover VLArtworkPipeline::coverFor(const QString& uid, const QString& location)
{
    Album& album = mAlbums[uid];
    if (!album.prepared.isNull()) {
        touch(uid, album);
        // Own covers are made again at a new size; until then the old one is drawn scaled.
        if (album.side != mSide && album.source == Album::Source::Own)
            request(uid, album, location);
        return {&album.prepared};
    }
    // An icon has no file worth reading again, so it keeps the placeholder until late artwork is
    // stored.
    if (album.source != Album::Source::Icon)
        request(uid, album, location);
    return {&mPlaceholder};
}

bool VLArtworkPipeline::isAnIcon(const QString& uid) const
{
    const auto found = mAlbums.find(uid);
    return found != mAlbums.end() && found->second.source == Album::Source::Icon;
}

bool VLArtworkPipeline::hasCover(const QString& uid) const
{
    const auto found = mAlbums.find(uid);
    return found != mAlbums.end() && !found->second.prepared.isNull();
}

bool VLArtworkPipeline::isKnown(const QString& uid) const
{
    const auto found = mAlbums.find(uid);
    return found != mAlbums.end() && (found->second.source == Album::Source::Icon ||
                                      found->second.source == Album::Source::Own);
}

std::optional<bool> VLArtworkPipeline::didAddIcon(const QString& uid) const
{
    const auto found = mAlbums.find(uid);
    return found == mAlbums.end() ? std::nullopt : found->second.didAddIcon;
}

void VLArtworkPipeline::request(const QString& uid, Album& album, const QString& location)
{
    // Drawing calls coverFor again and again; `wantedSide` keeps it to one request per side until
    // an answer arrives or the request is dropped.
    if (album.wantedSide == mSide || mSide <= 0)
        return;
    album.wantedSide = mSide;
    // An album already known as Own keeps that state while its cover is made again, so isKnown
    // stays true.
    if (album.source == Album::Source::Unknown)
        album.source = Album::Source::Requested;
    Request r;
    r.generation = mShared->generation.load();
    r.uid = uid;
    r.side = mSide;
    r.location = location;
    r.surfaces = surfacesToMake();
    std::vector<QString> dropped;
    {
        std::lock_guard lock(mShared->mutex);
        mShared->queue.push_front(std::move(r));
        // Walks from the oldest end and removes plain cover requests, passing over jobs and late
        // artwork, which nothing would ask for again. With 48 entries waiting, a new one makes 49
        // and the oldest cover request goes.
        for (auto it = mShared->queue.end();
             mShared->queue.size() > kMaxPending && it != mShared->queue.begin();) {
            --it;
            if (!it->job && !it->isArtwork) {
                dropped.push_back(it->uid);
                it = mShared->queue.erase(it);
            }
        }
    }
    mShared->wake.notify_one();
    // Undoes the marks set when these were requested; otherwise coverFor would take them as
    // pending and not ask again.
    for (const QString& d : dropped) {
        Album& a = mAlbums[d];
        a.wantedSide = 0;
        if (a.source == Album::Source::Requested)
            a.source = Album::Source::Unknown;
    }
}

void VLArtworkPipeline::performOnWorker(Job job, JobDone done)
{
    Request r;
    r.job = std::move(job);
    r.done = std::move(done);
    {
        std::lock_guard lock(mShared->mutex);
        mShared->queue.push_front(std::move(r));
    }
    mShared->wake.notify_one();
}

void VLArtworkPipeline::setInlinePreviewImage(const QString& uid, const QImage& artwork)
{
    Album& album = mAlbums[uid];
    // "None found" is recorded at once, without the worker and without a CoverReady call.
    if (artwork.isNull()) {
        album.didAddIcon = false;
        return;
    }
    Request r;
    r.generation = mShared->generation.load();
    r.uid = uid;
    r.side = mSide;
    r.artwork = artwork;
    r.isArtwork = true;
    r.surfaces = surfacesToMake();
    {
        std::lock_guard lock(mShared->mutex);
        mShared->queue.push_front(std::move(r));
    }
    mShared->wake.notify_one();
}

void VLArtworkPipeline::coverArrived(const Result& result)
{
    // The worker's own check is not enough: a flush can come while the cover is being prepared or
    // its result waits for the main thread.
    if (result.generation != mShared->generation.load())
        return;
    ++mArrivals;
    Album& album = mAlbums[result.uid];
    if (result.isArtwork) {
        // `source` is left alone, so an album with late artwork still counts as an icon.
        album.didAddIcon = result.own;
    } else {
        // An answer for an older side must not clear a newer request: if 200 arrives while 300 is
        // wanted, 300 stays pending.
        if (album.wantedSide == result.side)
            album.wantedSide = 0;
        album.source = result.own ? Album::Source::Own : Album::Source::Icon;
    }
    // Late artwork already shown for an icon stays.
    if (result.own) {
        store(result.uid, album, result.prepared, result.side);
        if (result.surfaces && mSurfacesReady)
            mSurfacesReady(result.prepared, *result.surfaces, result.left, result.right);
    }
    if (mCoverReady)
        mCoverReady(result.uid);
}

void VLArtworkPipeline::store(const QString& uid, Album& album, QImage prepared, int side)
{
    // Takes off the replaced cover's bytes first, so `mBytes` stays the sum over the cached
    // covers.
    mBytes -= album.bytes;
    album.prepared = std::move(prepared);
    album.side = side;
    album.bytes = std::size_t(album.prepared.sizeInBytes());
    mBytes += album.bytes;
    // Must come before trim(): at the front of the list, the new cover is the last candidate for
    // removal.
    touch(uid, album);
    trim();
}

void VLArtworkPipeline::touch(const QString& uid, Album& album)
{
    if (album.inUse) {
        // Splicing moves the node without invalidating `album.use`.
        mUse.splice(mUse.begin(), mUse, album.use);
    } else {
        mUse.push_front(uid);
        album.use = mUse.begin();
        album.inUse = true;
    }
}

// QImage shares its pixels, so the memory goes on the worker only if no other copy is left.
void VLArtworkPipeline::release(QImage image)
{
    {
        std::lock_guard lock(mShared->mutex);
        if (mShared->stopping)
            return; // freed here, once the lock is let go
        mShared->released.push_back(std::move(image));
    }
    mShared->wake.notify_one();
}

// The album entry and its `source` remain, so a dropped Own cover is requested again by coverFor
// while an icon is not.
void VLArtworkPipeline::dropImages(Album& album)
{
    mBytes -= album.bytes;
    album.bytes = 0;
    if (!album.prepared.isNull())
        release(std::exchange(album.prepared, QImage()));
    album.side = 0;
    if (album.source == Album::Source::Icon)
        album.didAddIcon.reset(); // the late artwork is gone: it may be looked up again
    if (album.inUse) {
        mUse.erase(album.use);
        album.inUse = false;
    }
}

void VLArtworkPipeline::trim()
{
    // The most recently used cover always stays, whatever the bound.
    while (mBytes > byteLimit() && mUse.size() > 1) {
        dropImages(mAlbums[mUse.back()]);
        ++mPurges;
    }
}

std::size_t VLArtworkPipeline::byteLimit() const
{
    if (mSurfaceLayout.side != mSide || mSide <= 0)
        return mByteLimit;
    const std::size_t tall =
        std::size_t(mSide) +
        std::size_t(std::lround(mSide * VLImageFlowRenderer::kReflectionFraction));
    // Four bytes per pixel. For a side of 200, `tall` 276 and `sideCount` 5 this is 200 * 276 * 4
    // * 13 = 2,870,400 bytes, which replaces a smaller given bound.
    const std::size_t row =
        std::size_t(mSide) * tall * 4 * std::size_t(2 * mSurfaceLayout.sideCount + 3);
    return std::max(mByteLimit, row);
}

void VLArtworkPipeline::setByteLimit(std::size_t bytes)
{
    mByteLimit = bytes;
    trim();
}

void VLArtworkPipeline::flush()
{
    // Raised first, so that a request the worker has already taken is outdated too; erasing from
    // the queue cannot reach that one.
    ++mShared->generation;
    {
        std::lock_guard lock(mShared->mutex);
        std::erase_if(mShared->queue, [](const Request& r) { return !r.job; });
    }
    // The table, the list and the byte count must be reset together, since albums hold iterators
    // into `mUse`. What was known about icons is forgotten as well.
    mAlbums.clear();
    mUse.clear();
    mBytes = 0;
}

std::size_t VLArtworkPipeline::pendingRequests() const
{
    // Counts jobs and late artwork too, but not the entry the worker has already taken.
    std::lock_guard lock(mShared->mutex);
    return mShared->queue.size();
}
