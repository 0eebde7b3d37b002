#include "VLSideSurfaces.h"

#include "VLCoverProjection.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace
{

// Smooth surfaces a frame of a moving row draws; the rest wait, drawn rough.
constexpr int kSmoothPerFrame = 1;

} // namespace

void VLSideSurfaces::beginFrame(const VLImageFlowRenderer::Layout& layout, bool moving)
{
    if (layout.viewSize != mLayout.viewSize || layout.side != mLayout.side ||
        layout.center != mLayout.center || mBackground.isNull()) {
        mLayout = layout;
        mSurfaces.clear();
        mBackground =
            QImage(layout.viewSize.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&mBackground);
        VLImageFlowRenderer::paintBackground(painter, layout);
    }
    for (auto& [key, entry] : mSurfaces)
        entry.drawn = false;
    mMoving = moving;
    mSmoothLeft = kSmoothPerFrame;
}

void VLSideSurfaces::endFrame()
{
    std::erase_if(mSurfaces, [](const auto& item) { return !item.second.drawn; });
}

bool VLSideSurfaces::needsAnotherFrame() const
{
    return std::any_of(mSurfaces.begin(), mSurfaces.end(),
                       [](const auto& item) { return item.second.rough; });
}

VLSideSurfaces::Surface VLSideSurfaces::surfaceFor(const QImage& cover,
                                                   const VLImageFlowRenderer::Slide& slide)
{
    Entry& entry = mSurfaces[{cover.cacheKey(), slide.offset > 0}];
    entry.drawn = true;
    // A new surface at rest is drawn smooth at once; while the row moves, and for rough surfaces
    // at any time, as the frame's budget allows.
    const bool fresh = entry.image.isNull();
    if (fresh && !mMoving)
        draw(entry, cover, slide, true);
    else if (fresh || entry.rough) {
        const bool smooth = mSmoothLeft > 0;
        mSmoothLeft -= smooth ? 1 : 0;
        if (fresh || smooth)
            draw(entry, cover, slide, smooth);
    }
    return {&entry.image, entry.origin};
}

void VLSideSurfaces::draw(Entry& entry, const QImage& cover,
                          const VLImageFlowRenderer::Slide& slide, bool smooth) const
{
    // The slide's own turn, moved back to x = 0.
    const double x = slide.transform.map(QPointF(0, 0)).x();
    const QTransform turn = slide.transform * QTransform::fromTranslate(-x, 0);
    const double h = mLayout.side / 2.0;
    const QRectF cell(-h, -h, mLayout.side,
                      cover.height() * double(mLayout.side) / qMax(1, cover.width()));
    const QRect bounds = turn.mapRect(cell).toAlignedRect().adjusted(-1, -1, 1, 1);
    entry.origin = bounds.topLeft();
    entry.image = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    entry.image.fill(Qt::transparent);
    VLCoverProjection::draw(entry.image, entry.origin, cover, mLayout.side, turn,
                            VLImageFlowRenderer::kSideShade, smooth);
    entry.rough = !smooth;
}

std::size_t VLSideSurfaces::bytes() const
{
    std::size_t total = std::size_t(mBackground.sizeInBytes());
    for (const auto& [key, entry] : mSurfaces)
        total += std::size_t(entry.image.sizeInBytes());
    return total;
}
