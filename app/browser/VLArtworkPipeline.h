#pragma once

#include "VLImageFlowRenderer.h"
#include "VLSideSurfaces.h"

#include <QImage>
#include <QString>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_map>

class VLMainThread;

// The covers of the cover-flow row. Each album's cover (the picture beside its media file:
// "cover.jpg", "folder.png", ... or, later, the artwork the media player has for it) is read,
// scaled and given its reflection on the cover-flow artwork worker, never on the main thread;
// until it is ready the row draws the placeholder "album.png". Prepared covers are kept in a
// cache bounded in bytes, least recently used first out, keyed by the album's stable identifier.
//
// Per album the pipeline also keeps what the late-artwork lookup needs: whether the album is an
// icon (it has no picture of its own) and whether the lookup ran ("DidAddIcon": none, YES or NO).
//
// Once told the row's layout (setSurfaceLayout), the worker also makes each cover's two side
// surfaces right after the cover, so that a cover arriving at a side costs the main thread
// nothing; they are handed over with the cover (SurfacesReady) and not kept here: the cache's
// byte bound counts the covers alone (VLSideSurfaces bounds the surfaces).
//
// Main thread only, except where a method says otherwise. The worker thread holds the state it
// shares with the pipeline, so a pipeline that goes away leaves it nothing dangling; results that
// arrive after that are dropped. Going away waits for a cover being prepared.
class VLArtworkPipeline
{
public:
    // Called on the main thread when the cover of album `uid` became ready (the cell is redrawn).
    using CoverReady = std::function<void(const QString& uid)>;

    // Called on the main thread, just before CoverReady, with the side surfaces (left, right) made
    // for `cover` in `layout`.
    using SurfacesReady =
        std::function<void(const QImage& cover, const VLImageFlowRenderer::Layout& layout,
                           VLSideSurfaces::Made left, VLSideSurfaces::Made right)>;

    VLArtworkPipeline(VLMainThread& mainThread, std::size_t byteLimit, CoverReady coverReady);
    // Stops the worker (see stop()).
    ~VLArtworkPipeline();
    // Ends the worker thread, after the job or cover it is working on; what is queued is dropped
    // and nothing more arrives on the main thread. Jobs must not wait for the main thread.
    void stop();
    VLArtworkPipeline(const VLArtworkPipeline&) = delete;
    VLArtworkPipeline& operator=(const VLArtworkPipeline&) = delete;

    // A prepared cover (with its reflection).
    struct Cover {
        const QImage* image = nullptr;
    };

    // The side of the covers the row draws, in pixels. Prepares the placeholder for it; covers
    // of another side are drawn scaled until they are made again.
    void setSide(int side);
    int side() const { return mSide; }
    // The layout whose side surfaces the worker makes with the covers of its side, and where
    // they go; no surfaces are made until both are given.
    void setSurfaceLayout(const VLImageFlowRenderer::Layout& layout);
    void setSurfacesReady(SurfacesReady surfacesReady)
    {
        mSurfacesReady = std::move(surfacesReady);
    }

    // The cover to draw for the album `uid` whose media file is `location` (a path or a file
    // URL). Asks the worker for it when it is not ready; the placeholder meanwhile.
    Cover coverFor(const QString& uid, const QString& location);

    // Whether the album is known to have no picture of its own; false while unknown.
    bool isAnIcon(const QString& uid) const;
    // Whether a cover (its own or late artwork) is ready to draw for the album.
    bool hasCover(const QString& uid) const;
    // Whether the album's cover file has been looked for.
    bool isKnown(const QString& uid) const;
    // "DidAddIcon": none until the late-artwork lookup ran, then whether it found artwork.
    std::optional<bool> didAddIcon(const QString& uid) const;

    // Runs `job` on the worker before the covers asked for so far, then `done` with its result on
    // the main thread, unless the pipeline is gone by then. `job` runs on the worker thread; it
    // answers none when it failed.
    using Job = std::function<std::optional<QImage>()>;
    using JobDone = std::function<void(const std::optional<QImage>&)>;
    void performOnWorker(Job job, JobDone done);
    // The late artwork of album `uid` (an image or a null one: none found). The picture is
    // prepared on the worker; the album is then redrawn with it.
    void setInlinePreviewImage(const QString& uid, const QImage& artwork);

    // Frees `image` on the worker, between covers: a large image's memory can take the thread
    // that hands it back milliseconds (unless the pipeline has stopped: then here, at once).
    void release(QImage image);

    // Drops every prepared cover and every request under way (results of those are dropped).
    void flush();

    std::size_t cacheBytes() const { return mBytes; }
    // The bound: the one given, or what one frame of the row draws at the row's side when that is
    // more (a bound below it would drop covers that the next frame asks for again).
    std::size_t byteLimit() const;
    // How many times covers were dropped to stay within the bound.
    unsigned purgeCount() const { return mPurges; }
    // How many covers the worker handed over.
    unsigned arrivals() const { return mArrivals; }
    void setByteLimit(std::size_t bytes);
    // Requests waiting for the worker.
    std::size_t pendingRequests() const;

    // The picture of the album whose media file is `location`, at most `maxSide` pixels on a
    // side; a null image when there is none. `error` receives why a picture could not be read
    // (corrupt or truncated). Any thread.
    static QImage loadCover(const QString& location, int maxSide, QString* error);

    static constexpr int kSourceSide = 512;

private:
    struct Shared;
    struct Request;
    struct Result;
    struct Album {
        enum class Source { Unknown, Requested, Own, Icon };
        Source source = Source::Unknown;
        std::optional<bool> didAddIcon;
        QImage prepared; // empty until made
        int side = 0;
        int wantedSide = 0; // the side requested from the worker, 0 when none is pending
        std::size_t bytes = 0;
        bool inUse = false; // in the LRU list
        std::list<QString>::iterator use;
    };

    // The cover-flow artwork worker: takes the newest request first, prepares it and hands the
    // result to the main thread. Runs on its own thread, at a lower priority than the main
    // thread's; ends when the pipeline goes away.
    static void runWorker(const std::shared_ptr<Shared>& shared);
    void request(const QString& uid, Album& album, const QString& location);
    // The layout whose side surfaces a request made now should bring, if any.
    std::optional<VLImageFlowRenderer::Layout> surfacesToMake() const;
    void coverArrived(const Result& result);
    void store(const QString& uid, Album& album, QImage prepared, int side);
    void dropImages(Album& album);
    void touch(const QString& uid, Album& album);
    void trim();

    std::shared_ptr<Shared> mShared;
    std::thread mWorker;
    CoverReady mCoverReady;
    std::size_t mByteLimit;
    std::size_t mBytes = 0;
    unsigned mPurges = 0;
    unsigned mArrivals = 0;
    int mSide = 0;
    VLImageFlowRenderer::Layout mSurfaceLayout;
    SurfacesReady mSurfacesReady;
    QImage mPlaceholder;
    std::unordered_map<QString, Album> mAlbums;
    std::list<QString> mUse; // most recent first; albums that hold images
};
