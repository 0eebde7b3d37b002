/*
 * Sizes the scroller's contents from its top left corner. The preferred size is the largest width
 * and the largest height among the sublayers, which may come from different ones.
 */
#include "MenuScrollLayoutManager.h"

#include "VLLayer.h"

#include <algorithm>

MenuScrollLayoutManager* MenuScrollLayoutManager::layoutManager()
{
    static MenuScrollLayoutManager shared;
    return &shared;
}

QSizeF MenuScrollLayoutManager::preferredSizeOfLayer(const VLLayer& layer) const
{
    QSizeF size(0, 0);
    for (const auto& sub : layer.sublayers())
        size = size.expandedTo(sub->preferredFrameSize());
    return size;
}

void MenuScrollLayoutManager::layoutSublayersOfLayer(VLLayer& layer) const
{
    const QRectF b = layer.bounds();
    // In a scroller 600 high, a table preferring 900 gets 900 and can scroll, while one preferring
    // 400 is stretched to 600.
    for (const auto& sub : layer.sublayers())
        sub->frame =
            QRectF(0, 0, b.width(), std::max(b.height(), sub->preferredFrameSize().height()));
}
