/*
 * Keeps turned covers in a map keyed by cover image and side, and decides when each is drawn, on
 * which thread and how long it stays. A frame runs beginFrame, then surfaceFor and keep, then
 * endFrame: the first raises mFrame, the next two stamp entries with it, and the last removes the
 * oldest unstamped entries beyond the bound. New pixels enter an entry through put, and those they
 * replace go through letGo to the spare or to release. The `wanted` flag ties an entry to its
 * pending job, so an entry must be dropped before it is erased.
 */
#include "VLSideSurfaces.h"

#include "VLCoverProjection.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// Smooth surfaces a frame of a moving row draws without a worker; the rest wait, drawn rough.
constexpr int kSmoothPerFrame = 1;

// The turn of a cover resting at the right or left side positions, moved to x = 0: the transform
// of the slides two covers either side of a selection.
QTransform restingTurn(const VLImageFlowRenderer::Layout& layout, bool right)
{
    // The offsets are compared exactly; if none matches, the result is the identity transform.
    for (const auto& slide : VLImageFlowRenderer::slides(layout, 2.0, 5)) {
        if (slide.offset == (right ? 2.0 : -2.0)) {
            const double x = slide.transform.map(QPointF(0, 0)).x();
            // Multiplied on the right, the shift acts after the turn, in view coordinates, so it
            // moves the cover sideways without changing its shape or height.
            return slide.transform * QTransform::fromTranslate(-x, 0);
        }
    }
    return {};
}

bool sameGeometry(const VLImageFlowRenderer::Layout& a, const VLImageFlowRenderer::Layout& b)
{
    return a.viewSize == b.viewSize && a.side == b.side && a.center == b.center;
}

} // namespace

VLSideSurfaces::~VLSideSurfaces()
{
    // A pending job's `done` holds a bare `this`; the cleared flag makes it return before using
    // it.
    for (auto& [key, entry] : mSurfaces)
        drop(entry);
}

QRect VLSideSurfaces::boundsOf(const QImage& cover, const VLImageFlowRenderer::Layout& layout,
                               bool right)
{
    const double h = layout.side / 2.0;
    // The width is scaled to `side` and the height follows the image's proportions, from half a
    // side above the centre down. A 200 by 300 cover with side 100 gives a cell at (-50, -50), 100
    // wide and 150 high.
    const QRectF cell(-h, -h, layout.side,
                      cover.height() * double(layout.side) / qMax(1, cover.width()));
    return restingTurn(layout, right).mapRect(cell).toAlignedRect().adjusted(-1, -1, 1, 1);
}

VLSideSurfaces::Made VLSideSurfaces::make(const QImage& cover,
                                          const VLImageFlowRenderer::Layout& layout, bool right,
                                          bool smooth, QImage* reuse)
{
    const QRect bounds = boundsOf(cover, layout, right);
    Made made;
    made.origin = bounds.topLeft();
    if (reuse && reuse->size() == bounds.size() &&
        reuse->format() == QImage::Format_ARGB32_Premultiplied && reuse->isDetached())
        made.image = std::exchange(*reuse, QImage());
    else
        made.image = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    // Needed in both cases: a reused image still holds its last surface, and a new QImage has
    // undefined pixels.
    made.image.fill(Qt::transparent);
    const QTransform turn = restingTurn(layout, right);
    if (smooth)
        VLCoverProjection::draw(made.image, made.origin, cover, layout.side, turn,
                                VLImageFlowRenderer::kSideShade);
    else
        VLCoverProjection::drawOver(made.image, made.origin, bounds, cover, layout.side, turn,
                                    VLImageFlowRenderer::kSideShade);
    made.opaque = VLPixels::opaqueRuns(made.image);
    return made;
}

void VLSideSurfaces::setWorker(Worker worker, std::function<void()> surfaceReady,
                               std::function<void(QImage)> release)
{
    mWorker = std::move(worker);
    mSurfaceReady = std::move(surfaceReady);
    mRelease = std::move(release);
}

void VLSideSurfaces::beginFrame(const VLImageFlowRenderer::Layout& layout, bool moving)
{
    // The null background sends the first frame through here too. The new one is at least 1 by 1,
    // since an empty view would otherwise leave it null, and then each frame would start over and
    // adopt would refuse everything.
    if (!sameGeometry(layout, mLayout) || mBackground.isNull()) {
        mLayout = layout;
        for (auto& [key, entry] : mSurfaces) {
            drop(entry);
            release(entry.image);
        }
        mSurfaces.clear();
        release(mSpare); // of the old size
        // Opaque: drawn as a plain copy.
        mBackground = QImage(layout.viewSize.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        QPainter painter(&mBackground);
        VLImageFlowRenderer::paintBackground(painter, layout);
    }
    ++mFrame;
    mMoving = moving;
    mSmoothLeft = kSmoothPerFrame;
}

void VLSideSurfaces::endFrame()
{
    // With a sideCount of 4 the bound is 10, so of 12 undrawn surfaces the two with the lowest
    // frame numbers go. Without a worker, each undrawn one goes.
    const std::size_t spares = mWorker ? spareBound() : 0;
    std::vector<std::pair<std::uint64_t, Key>> undrawn;
    for (const auto& [key, entry] : mSurfaces)
        if (entry.frame != mFrame)
            undrawn.emplace_back(entry.frame, key);
    if (undrawn.size() <= spares)
        return;
    // The least recently drawn go first.
    std::sort(undrawn.begin(), undrawn.end());
    for (std::size_t i = 0; i < undrawn.size() - spares; ++i) {
        const auto found = mSurfaces.find(undrawn[i].second);
        // Must come before the erase: a job still under way would otherwise look up a key that is
        // gone when it finishes.
        drop(found->second);
        letGo(found->second.image);
        mSurfaces.erase(found);
    }
}

bool VLSideSurfaces::needsAnotherFrame() const
{
    // With a worker, a rough surface is replaced by the job's `done`, which asks for the redraw
    // itself.
    return !mWorker && std::any_of(mSurfaces.begin(), mSurfaces.end(),
                                   [](const auto& item) { return item.second.rough; });
}

VLSideSurfaces::Surface VLSideSurfaces::surfaceFor(const QImage& cover,
                                                   const VLImageFlowRenderer::Slide& slide)
{
    // The sign of the offset picks the side. cacheKey changes when the cover's pixels are
    // modified, so an altered cover gets a new entry and the old one ages out.
    const Key key{cover.cacheKey(), slide.offset > 0};
    Entry& entry = mSurfaces[key];
    entry.frame = mFrame;
    // Also true for an entry keep() made ahead whose job hasn't finished, which is why `wanted` is
    // checked before asking the worker again.
    const bool fresh = entry.image.isNull();
    if (mWorker) {
        // Rough now, smooth when the worker has made it.
        if (fresh) {
            draw(entry, cover, key.second, false);
            if (!entry.wanted)
                makeOnWorker(key, entry, cover);
        }
    } else if (fresh && !mMoving) {
        // A new surface at rest is drawn smooth at once; while the row moves, and for rough
        // surfaces at any time, as the frame's budget allows.
        draw(entry, cover, key.second, true);
    } else if (fresh || entry.rough) {
        // Of three new covers in one moving frame, the first is drawn smooth and the others rough.
        // A rough surface that finds the budget spent is shown again as it is.
        const bool smooth = mSmoothLeft > 0;
        mSmoothLeft -= smooth ? 1 : 0;
        if (fresh || smooth)
            draw(entry, cover, key.second, smooth);
    }
    // The pointers lead into the map's entry. Inserting others doesn't move it, but they end when
    // the entry is erased.
    return {&entry.image, entry.origin, &entry.opaque};
}

void VLSideSurfaces::keep(const QImage& cover)
{
    for (const bool right : {false, true}) {
        const Key key{cover.cacheKey(), right};
        auto found = mSurfaces.find(key);
        // Without a worker this only stamps surfaces that exist. With one, a placeholder without
        // an image is added, and its origin must be set now, because `done` takes the origin from
        // the entry and gets only the image and runs from the job.
        if (found == mSurfaces.end()) {
            if (!mWorker)
                continue;
            found = mSurfaces.emplace(key, Entry{}).first;
            found->second.origin = boundsOf(cover, mLayout, right).topLeft();
        }
        Entry& entry = found->second;
        entry.frame = mFrame;
        if (entry.image.isNull() && !entry.wanted)
            makeOnWorker(key, entry, cover);
    }
}

void VLSideSurfaces::adopt(const QImage& cover, const VLImageFlowRenderer::Layout& layout,
                           bool right, Made made)
{
    if (!sameGeometry(layout, mLayout) || mBackground.isNull() || made.image.isNull())
        return;
    Entry& entry = mSurfaces[{cover.cacheKey(), right}];
    // Calls off a job under way for the same surface, so that it doesn't later replace this one.
    drop(entry);
    put(entry, std::move(made), false);
    // A new entry has frame 0 and would be the first endFrame removes; this makes it count as
    // drawn by the latest frame.
    entry.frame = std::max(entry.frame, mFrame);
    ++mCounts.adopted;
}

void VLSideSurfaces::draw(Entry& entry, const QImage& cover, bool right, bool smooth)
{
    // make() takes the spare before put() lets the old image go, so the old image can become the
    // next spare.
    put(entry, make(cover, mLayout, right, smooth, &mSpare), !smooth);
    ++(smooth ? mCounts.smooth : mCounts.rough);
}

void VLSideSurfaces::makeOnWorker(const Key& key, Entry& entry, const QImage& cover)
{
    // Each job gets a flag of its own, shared by the entry, the job and `done`. If the entry is
    // dropped and asked for again, the earlier job still sees its own flag cleared.
    auto wanted = std::make_shared<std::atomic<bool>>(true);
    entry.wanted = wanted;
    // Written by the job, read by `done` after it.
    auto opaque = std::make_shared<std::vector<VLPixels::Run>>();
    mWorker(
        // Worker thread: the cover is shared, read only; a surface no longer wanted is not made.
        [cover, layout = mLayout, right = key.second, wanted, opaque]() -> std::optional<QImage> {
            if (!wanted->load())
                return std::nullopt;
            // No `reuse` here: mSpare belongs to the main thread.
            Made made = make(cover, layout, right);
            *opaque = std::move(made.opaque);
            return made.image;
        },
        [this, key, wanted, opaque](const std::optional<QImage>& image) {
            // Dropped meanwhile (and maybe made again), or this object is gone.
            if (!wanted->load() || !image)
                return;
            // at() relies on the entry existing while its flag is set, which holds because drop()
            // comes before each removal.
            Entry& made = mSurfaces.at(key);
            put(made, {*image, made.origin, std::move(*opaque)}, false);
            made.wanted.reset();
            ++mCounts.adopted;
            if (mSurfaceReady)
                mSurfaceReady();
        });
}

void VLSideSurfaces::put(Entry& entry, Made made, bool rough)
{
    letGo(entry.image);
    entry.image = std::move(made.image);
    entry.origin = made.origin;
    entry.opaque = std::move(made.opaque);
    entry.rough = rough;
}

void VLSideSurfaces::letGo(QImage& image)
{
    if (image.isNull())
        return;
    // An image shared with another holder can't be the spare, since make() draws only into one
    // that nothing else shares.
    if (mSpare.isNull() && image.isDetached())
        mSpare = std::exchange(image, QImage());
    else
        release(image);
}

void VLSideSurfaces::release(QImage& image)
{
    if (mRelease && !image.isNull())
        mRelease(std::exchange(image, QImage()));
    else
        image = QImage();
}

void VLSideSurfaces::drop(Entry& entry)
{
    // Doesn't wait for the job: one already drawing finishes, and `done` discards its result. The
    // entry keeps the image it has.
    if (entry.wanted) {
        entry.wanted->store(false);
        entry.wanted.reset();
    }
}

std::size_t VLSideSurfaces::bytes() const
{
    // Null images count 0, so placeholders add nothing; surfaces still being made on the worker
    // aren't included.
    std::size_t total = std::size_t(mBackground.sizeInBytes() + mSpare.sizeInBytes());
    for (const auto& [key, entry] : mSurfaces)
        total += std::size_t(entry.image.sizeInBytes());
    return total;
}
