/*
 * Joins the selection state, the cover pipeline, the side surfaces and the renderer into one
 * widget. A selection change goes through the state, whose frames ask for repaints; a paint works
 * out the layout afresh and takes its covers from the pipeline. Finished covers come back through
 * coverReady, which repaints the cells showing them. Once the glide rests, an album that has only
 * an icon may get an artwork lookup on the worker, its result arriving through a callback that
 * checks the selection again.
 */
#include "VLImageFlowView.h"

#include "InfoView.h"
#include "VLBorderlessWindow.h"
#include "VLBrowserController.h"
#include "VLCursor.h"
#include "defaults/VLUserDefaults.h"
#include "keys/VLKeyCodes.h"
#include "library/VLDataManager.h"
#include "log/VLLog.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace
{

// Zero or a negative setting means the default. The widening to size_t comes before the shift, so
// 4096 MiB does not overflow an int; the default 64 gives 67108864 bytes.
std::size_t cacheBytes(const VLUserDefaults& defaults)
{
    const int megabytes = defaults.integerForKey(QStringLiteral("ImageFlowCacheSize"));
    return std::size_t(megabytes > 0 ? megabytes : VLImageFlowView::kDefaultCacheMegabytes) << 20;
}

} // namespace

VLImageFlowView::VLImageFlowView(const VLPlatform& platform, QWidget* parent)
    : QWidget(parent), mPlatform(platform),
      mState(
          platform.clock, [this] { update(); }, [this] { didStabilize(); }),
      mPipeline(
          std::make_unique<VLArtworkPipeline>(platform.mainThread, cacheBytes(platform.defaults),
                                              [this](const QString& uid) { coverReady(uid); }))
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the widget before a paint, so paintEvent has to cover the whole view,
    // even with no albums.
    setAttribute(Qt::WA_OpaquePaintEvent);
    mTitleFont = font();
    mTitleFont.setBold(true);
    mTitleFont.setPixelSize(14);
    mSubtitleFont = font();
    mSubtitleFont.setPixelSize(12);
    // Side surfaces are made on the artwork worker: with each cover, and for a cover reaching a
    // side without one.
    mPipeline->setSurfacesReady([this](const QImage& cover, const VLImageFlowRenderer::Layout& l,
                                       VLSideSurfaces::Made left, VLSideSurfaces::Made right) {
        mSurfaces.adopt(cover, l, false, std::move(left));
        mSurfaces.adopt(cover, l, true, std::move(right));
    });
    mSurfaces.setWorker(
        [this](VLArtworkPipeline::Job job, VLArtworkPipeline::JobDone done) {
            mPipeline->performOnWorker(std::move(job), std::move(done));
        },
        [this] { update(); }, [this](QImage image) { mPipeline->release(std::move(image)); });
}

// Defined here because the unique_ptr members need the complete VLBorderlessWindow and VLCursor,
// which the header only declares.
VLImageFlowView::~VLImageFlowView() = default;

// Only the family is replaced; the sizes and the bold title set in the constructor stay.
void VLImageFlowView::awakeFromNib(const VLUserDefaults& defaults)
{
    fullscreen = false;
    if (defaults.boolForKey(QStringLiteral("SnowLeopard"))) {
        const QString family = defaults.stringForKey(QStringLiteral("ImageFlowFont"));
        if (!family.isEmpty()) {
            mTitleFont.setFamily(family);
            mSubtitleFont.setFamily(family);
        }
    }
}

// The pointer is kept, not owned. Null is accepted: the count becomes 0 and the row paints only
// its background.
void VLImageFlowView::setDataSource(VLDataManager* dataSource)
{
    mDataSource = dataSource;
    reloadData();
}

int VLImageFlowView::numberOfItems() const
{
    return mDataSource ? qMax(0, mDataSource->numberOfItemsInImageFlow()) : 0;
}

void VLImageFlowView::reloadData()
{
    mState.setCount(numberOfItems());
    update();
    emit didReloadData();
}

// The count is read again first, so the index is checked against the albums as they are now.
// Callers may pass an index just outside the row: Left on the first album asks for -1, which
// changes nothing and is not reported.
void VLImageFlowView::setSelectedIndex(int index)
{
    mState.setCount(numberOfItems());
    if (!mState.select(index))
        return;
    update();
    reportSelection(index);
}

void VLImageFlowView::keepSelection(int index, bool sameAlbum)
{
    mState.setCount(numberOfItems());
    const bool kept = mState.shiftTo(index, sameAlbum);
    update();
    emit didReloadData();
    // The same album in full screen: its info bar and an open track overlay stay as they are.
    if (kept && !(fullscreen && sameAlbum))
        reportSelection(index);
}

// Call only after the state has accepted the index. That implies a count above 0 and so a data
// source, which the full-screen branch uses without checking.
void VLImageFlowView::reportSelection(int index)
{
    if (fullscreen) {
        if (menuIsVisible())
            hideMenu();
        if (const VLImageFlowItemRef item = mDataSource->imageFlowItemAtIndex(index);
            item && infoView)
            infoView->setTitleAndSubtitle(item->imageTitle(), item->imageSubtitle());
    } else if (mainController) {
        mainController->selectionChanged(index);
    }
}

bool VLImageFlowView::isWindowVisible() const
{
    return window() && window()->isVisible();
}

void VLImageFlowView::didStabilize()
{
    if (!mPlatform.defaults.boolForKey(QStringLiteral("SnowLeopard")))
        detachedThread();
}

void VLImageFlowView::detachedThread()
{
    if (mState.count() == 0 || !mDataSource || !mainController)
        return;
    const VLImageFlowItemRef item = mDataSource->imageFlowItemAtIndex(mState.selectedIndex());
    if (!item)
        return;
    const QString uid = item->imageUID();
    // Skips an album with a cover of its own, one whose late artwork was already added, and one
    // whose lookup is still running.
    if (!mPipeline->isAnIcon(uid) || mPipeline->didAddIcon(uid) || mLookupUnderWay == uid)
        return;
    std::function<QImage()> lookup = mainController->artworkLookupForSelectedItem();
    if (!lookup) // nothing to look up: the album has no artwork in the player either
        lookup = [] { return QImage(); };
    mLookupUnderWay = uid;
    // Taken together with the lookup. If it is 7 here and the user moves away and back, it is 9 on
    // return, and the result is dropped although the same album is selected.
    const auto serial = mState.selectionSerial();
    mPipeline->performOnWorker(
        [lookup = std::move(lookup)]() -> std::optional<QImage> {
            // An exception must not leave the job on the worker. It becomes nullopt, which stores
            // nothing, whereas an empty image still counts as a result and is passed on.
            try {
                return lookup();
            } catch (const std::exception& e) {
                VLSystemLog(VLFormat("Inline Preview error: %@", e.what()));
                return std::nullopt;
            }
        },
        [this, uid, serial](const std::optional<QImage>& artwork) {
            // Cleared after a failed or outdated lookup too, or the album could not be tried
            // again.
            mLookupUnderWay.clear();
            // The controller fetched the album selected when it ran: the artwork is this album's
            // only if the selection has not moved since. Otherwise the lookup runs again when
            // the flow rests on the album.
            if (artwork && mState.selectionSerial() == serial)
                mPipeline->setInlinePreviewImage(uid, *artwork);
        });
}

void VLImageFlowView::stopArtworkWorker()
{
    mPipeline->stop();
}

void VLImageFlowView::coverReady(const QString& uid)
{
    // Purges are noticed by comparing counts, so several since the last cover cause one reload.
    // This runs before the slides are computed, as the reload can change the number of albums.
    if (mPipeline->purgeCount() != mPurgesSeen) {
        mPurgesSeen = mPipeline->purgeCount();
        cacheDidPurge();
    }
    if (!mDataSource)
        return;
    const VLImageFlowRenderer::Layout l = layout();
    for (const auto& slide : VLImageFlowRenderer::slides(l, mState.position(), mState.count())) {
        const VLImageFlowItemRef item = mDataSource->imageFlowItemAtIndex(slide.index);
        if (!item || item->imageUID() != uid)
            continue;
        // The loop goes on after a match, since more than one visible slide may carry the same
        // uid.
        update(VLImageFlowRenderer::cellBounds(l, slide));
        // An album found without a picture while the flow rests on it: look up the player's.
        if (slide.index == mState.selectedIndex() && !mState.isAnimating())
            didStabilize();
    }
}

void VLImageFlowView::cacheWasFlushed()
{
    if (mPlatform.defaults.integerForKey(QStringLiteral("CacheManagerBehavior")) == 0)
        reloadData();
    mPipeline->flush();
    update();
}

void VLImageFlowView::cacheDidPurge()
{
    if (mPlatform.defaults.integerForKey(QStringLiteral("CacheManagerBehavior")) == 0)
        reloadData();
}

// Computed on each call from the size and the full-screen flag (through the info space), so there
// is no stored layout to invalidate.
VLImageFlowRenderer::Layout VLImageFlowView::layout() const
{
    return VLImageFlowRenderer::layoutFor(size(), heightOfInfoSpace());
}

QRectF VLImageFlowView::selectedImageFrame() const
{
    const VLImageFlowRenderer::Layout l = layout();
    return QRectF(l.center.x() - l.side / 2.0, l.center.y() - l.side / 2.0, l.side, l.side);
}

void VLImageFlowView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The widget already has its new size here, so the pipeline learns the cover side before the
    // next paint.
    mPipeline->setSide(layout().side);
}

void VLImageFlowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    const VLImageFlowRenderer::Layout l = layout();
    // Must precede both uses of the surfaces below: the background of an empty row and
    // paintSlides.
    mSurfaces.beginFrame(l, mState.isAnimating());
    mPipeline->setSurfaceLayout(l);
    const int count = mState.count();
    if (count == 0 || !mDataSource) {
        VLImageFlowRenderer::paintKept(painter, mSurfaces.background());
        return;
    }
    const double position = mState.position();
    const auto slides = VLImageFlowRenderer::slides(l, position, count);
    // Far from the selection the row moves fast; the moving covers get sharp as it slows.
    const auto detail = VLImageFlowRenderer::movingDetail(l, mState.selectedIndex() - position);
    VLImageFlowRenderer::paintSlides(
        painter, l, slides,
        [this](int index) -> const QImage* {
            const VLImageFlowItemRef item = mDataSource->imageFlowItemAtIndex(index);
            return item ? mPipeline->coverFor(item->imageUID(), item->imageRepresentation()).image
                        : nullptr;
        },
        mSurfaces, detail);
    mSurfaces.endFrame();
    // Queued, so that the request is made after this paint has returned rather than from within
    // it.
    if (mSurfaces.needsAnotherFrame())
        QMetaObject::invokeMethod(this, qOverload<>(&QWidget::update), Qt::QueuedConnection);
    // The title follows the nearest cover, not the selection: during a glide from 2 to 3 it
    // changes halfway, position 2.4 showing album 2 and 2.6 album 3. In full screen the info bar
    // carries the texts instead.
    const int shown = qBound(0, int(std::lround(position)), count - 1);
    if (const VLImageFlowItemRef item = mDataSource->imageFlowItemAtIndex(shown);
        item && !fullscreen)
        VLImageFlowRenderer::paintTexts(
            painter, l, {item->imageTitle(), item->imageSubtitle(), mTitleFont, mSubtitleFont});
}
