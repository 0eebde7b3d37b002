/*
 * Keeps a tree of owned drawing layers and answers layout, coordinate, hit and paint requests by
 * walking it. Layout goes from parent to child, because a layout manager may set the frames that
 * the next level is then arranged in. Painting visits sublayers first to last and hit testing last
 * to first, so the layer drawn on top is the one found.
 */
#include "VLLayer.h"

#include "MenuLayoutManager.h"

#include <QPainter>
#include <algorithm>

VLLayer::~VLLayer() = default;

VLLayer* VLLayer::addSublayer(std::unique_ptr<VLLayer> layer)
{
    return insertSublayer(std::move(layer), mSublayers.size());
}

VLLayer* VLLayer::insertSublayer(std::unique_ptr<VLLayer> layer, std::size_t index)
{
    layer->mSuperlayer = this;
    // Taken before the move below empties `layer`; an index past the end is clamped and appends.
    VLLayer* raw = layer.get();
    mSublayers.insert(mSublayers.begin() + std::ptrdiff_t(std::min(index, mSublayers.size())),
                      std::move(layer));
    return raw;
}

std::unique_ptr<VLLayer> VLLayer::removeFromSuperlayer()
{
    if (!mSuperlayer)
        return nullptr;
    auto& siblings = mSuperlayer->mSublayers;
    const auto found = std::find_if(siblings.begin(), siblings.end(),
                                    [this](const auto& layer) { return layer.get() == this; });
    // Ownership leaves the vector before the erase; otherwise erasing the slot would destroy this
    // layer inside its own method.
    std::unique_ptr<VLLayer> self = std::move(*found);
    siblings.erase(found);
    mSuperlayer = nullptr;
    return self;
}

void VLLayer::removeAllSublayers()
{
    mSublayers.clear();
}

void VLLayer::setValue(const QString& key, const QVariant& value)
{
    if (value.isValid())
        mValues.insert(key, value);
    else
        mValues.remove(key);
}

QSizeF VLLayer::preferredFrameSize() const
{
    return layoutManager ? layoutManager->preferredSizeOfLayer(*this) : frame.size();
}

void VLLayer::layoutSublayers()
{
    if (layoutManager)
        layoutManager->layoutSublayersOfLayer(*this);
}

void VLLayer::layoutIfNeeded()
{
    layoutSublayers();
    for (const auto& layer : mSublayers)
        layer->layoutIfNeeded();
}

QPointF VLLayer::originInRoot() const
{
    QPointF origin = frame.topLeft();
    // A layer's own scroll offset moves only its sublayers, so it is not counted here. Example: a
    // frame at (10, 50) in a root at (0, 20) scrolled by (0, 30) gives (10, 40).
    for (const VLLayer* up = mSuperlayer; up; up = up->mSuperlayer)
        origin += up->frame.topLeft() - up->scrollOffset;
    return origin;
}

QRectF VLLayer::convertRectToLayer(const QRectF& rect, const VLLayer* other) const
{
    const QPointF otherOrigin = other ? other->originInRoot() : QPointF();
    return rect.translated(originInRoot() - otherOrigin);
}

VLLayer* VLLayer::hitTest(const QPointF& point)
{
    if (!frame.contains(point))
        return nullptr;
    const QPointF local = point - frame.topLeft() + scrollOffset;
    for (auto it = mSublayers.rbegin(); it != mSublayers.rend(); ++it)
        if (VLLayer* hit = (*it)->hitTest(local))
            return hit;
    return this;
}

void VLLayer::render(QPainter& painter) const
{
    painter.save();
    painter.translate(frame.topLeft());
    if (masksToBounds)
        painter.setClipRect(bounds(), Qt::IntersectClip);
    if (backgroundColor.isValid())
        painter.fillRect(bounds(), backgroundColor);
    drawInContext(painter);
    // The shift comes after the layer's own background and content, which therefore stay put while
    // the sublayers scroll.
    painter.translate(-scrollOffset);
    for (const auto& layer : mSublayers)
        layer->render(painter);
    painter.restore();
}
