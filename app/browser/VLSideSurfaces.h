#pragma once

#include "VLImageFlowRenderer.h"
#include "VLPixels.h"

#include <QImage>
#include <QPoint>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

// What the row's drawing keeps from frame to frame: the background at the view's size and, for
// each cover standing at a side position, that cover turned, scaled and shaded as the side shows
// it, reflection included (a side surface). Every side position turns a cover the same way and
// only moves it, so a surface is made once and then only copied while its cover stays at a side.
//
// Where surfaces are made:
// - With a worker (setWorker), the main thread never draws a smooth surface. Covers arrive from
//   the artwork worker with both surfaces made (adopt). A cover reaching a side without one gets a
//   rough surface at once (drawn as a moving cover is: rows from the nearest source row, four
//   columns at once) and a smooth one is made on the worker and swapped in when it arrives.
//   Surfaces no frame drew stay as spares, at most spareBound(), least recently drawn out first:
//   this is their bound, apart from the artwork cache's byte bound.
// - Without a worker, a new surface at rest is drawn smooth at once; while the row moves, a frame
//   draws at most one smooth and the others rough, made smooth one a frame in the frames that
//   follow. Surfaces no frame drew are dropped after the frame.
//
// Main thread only, except make().
class VLSideSurfaces
{
public:
    struct Surface {
        const QImage* image = nullptr;
        QPoint origin; // where the surface's pixel (0, 0) stands for a slide centred at x = 0
        const std::vector<VLPixels::Run>* opaque = nullptr; // its opaque run in each row
    };
    // A surface made apart from the row (on the artwork worker).
    struct Made {
        QImage image;
        QPoint origin;
        std::vector<VLPixels::Run> opaque;
    };
    // How many surfaces were made: here, smooth and rough, and made apart and taken in. Counts
    // since the object was made.
    struct Counts {
        unsigned smooth = 0;
        unsigned rough = 0;
        unsigned adopted = 0;
    };
    // Runs `job` on a worker thread and then `done` with its result on the main thread, or not at
    // all once the worker went away (VLArtworkPipeline::performOnWorker).
    using Worker = std::function<void(std::function<std::optional<QImage>()> job,
                                      std::function<void(const std::optional<QImage>&)> done)>;

    // How many surfaces not drawn by the last frame are kept (with a worker), for covers that
    // come back or arrive ahead: both sides of as many covers as one side of the row shows, and
    // of one more.
    std::size_t spareBound() const { return 2 * std::size_t(mLayout.sideCount + 1); }

    VLSideSurfaces() = default;
    // Surfaces on their way are dropped.
    ~VLSideSurfaces();
    VLSideSurfaces(const VLSideSurfaces&) = delete;
    VLSideSurfaces& operator=(const VLSideSurfaces&) = delete;

    // The surface of `cover` (a prepared cover, ARGB32 premultiplied) at the `right` or left side
    // positions of `layout`, drawn into `*reuse` (taken, leaving it null) where that is an image
    // of the surface's size and format that nothing else shares, else into a new one. Any thread.
    static Made make(const QImage& cover, const VLImageFlowRenderer::Layout& layout, bool right,
                     bool smooth = true, QImage* reuse = nullptr);

    // Where make() puts the surface: its bounds for a slide centred at x = 0.
    static QRect boundsOf(const QImage& cover, const VLImageFlowRenderer::Layout& layout,
                          bool right);

    // Makes smooth surfaces on `worker` from now on; `surfaceReady` runs (main thread) when one
    // arrived, to draw the row again. `release`, when given, takes the surfaces let go of, to free
    // them off the main thread.
    void setWorker(Worker worker, std::function<void()> surfaceReady,
                   std::function<void(QImage)> release = {});

    // Starts a frame of `layout`, of a row that moves or not; a layout other than the last one's
    // drops everything.
    void beginFrame(const VLImageFlowRenderer::Layout& layout, bool moving = false);
    // Drops the surfaces beyond the bound (see above).
    void endFrame();
    // Whether a surface is still rough and only another frame would make it smooth (no worker).
    bool needsAnotherFrame() const;

    const QImage& background() const { return mBackground; }
    // The side surface of `cover` for `slide`, one at rest on a side (|offset| >= 1).
    Surface surfaceFor(const QImage& cover, const VLImageFlowRenderer::Slide& slide);
    // Keeps both surfaces of `cover` (the selected cover or one moving, to reach a side soon) as
    // if this frame drew them; with a worker, those it lacks are made there, ahead of the frame
    // that needs them.
    void keep(const QImage& cover);
    // Takes a surface of `cover` made apart for `layout`; dropped when the row has another
    // layout by now.
    void adopt(const QImage& cover, const VLImageFlowRenderer::Layout& layout, bool right,
               Made made);

    std::size_t bytes() const;
    std::size_t count() const { return mSurfaces.size(); }
    const Counts& counts() const { return mCounts; }

private:
    using Key = std::pair<qint64, bool>; // the cover image's key and the side (right: true)
    struct Entry {
        QImage image;
        QPoint origin;
        std::vector<VLPixels::Run> opaque;
        std::uint64_t frame = 0; // the last frame that drew it (or took it in)
        bool rough = false;
        // Set while a smooth surface is being made on the worker; cleared to call it off.
        std::shared_ptr<std::atomic<bool>> wanted;
    };

    void draw(Entry& entry, const QImage& cover, bool right, bool smooth);
    void makeOnWorker(const Key& key, Entry& entry, const QImage& cover);
    void drop(Entry& entry);
    // `made` becomes `entry`'s surface; the one it had is let go of.
    void put(Entry& entry, Made made, bool rough);
    // Keeps `image` as the spare when there is none, else releases it; leaves it null.
    void letGo(QImage& image);
    // Hands `image` to the release delegate where there is one, else frees it; leaves it null.
    void release(QImage& image);

    VLImageFlowRenderer::Layout mLayout;
    QImage mBackground;
    bool mMoving = false;
    int mSmoothLeft = 0; // surfaces this frame may still draw smooth, new or rough (no worker)
    std::uint64_t mFrame = 0;
    Worker mWorker;
    std::function<void()> mSurfaceReady;
    std::function<void(QImage)> mRelease;
    // A surface let go of, drawn into by the next surface made here: its memory is already the
    // process's (a fresh image's first touch costs a page fault a page).
    QImage mSpare;
    Counts mCounts;
    std::map<Key, Entry> mSurfaces;
};
