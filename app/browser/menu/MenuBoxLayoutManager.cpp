/*
 * Stacks sublayers vertically in equal shares of the layer's height. The preferred size adds up
 * the heights the sublayers ask for, while the layout ignores those and divides what is there.
 */
#include "MenuBoxLayoutManager.h"

#include "VLLayer.h"

#include <cmath>

MenuBoxLayoutManager* MenuBoxLayoutManager::layoutManager()
{
    static MenuBoxLayoutManager shared;
    return &shared;
}

QSizeF MenuBoxLayoutManager::preferredSizeOfLayer(const VLLayer& layer) const
{
    double width = 0;
    double height = 0;
    for (const auto& sub : layer.sublayers()) {
        const QSizeF size = sub->preferredFrameSize();
        width = std::max(width, size.width());
        height += size.height();
    }
    // Counted as a double, so that subtracting 1 from an empty list gives -1, which max turns into
    // 0, and not a huge unsigned number.
    const auto count = double(layer.sublayers().size());
    return {width + 2 * kMargin, height + kSpacing * std::max(0.0, count - 1) + 2 * kMargin};
}

void MenuBoxLayoutManager::layoutSublayersOfLayer(VLLayer& layer) const
{
    const auto count = double(layer.sublayers().size());
    if (count == 0)
        return;
    const QRectF b = layer.bounds();
    // In a layer 600 high, one sublayer gets 540; two get floor(532 / 2) = 266, at 30 and 304.
    // Rounding down keeps the stack inside the bottom margin.
    const double height = std::floor((b.height() - 2 * kMargin - kSpacing * (count - 1)) / count);
    double y = b.y() + kMargin;
    for (const auto& sub : layer.sublayers()) {
        sub->frame = QRectF(b.x() + kMargin, y, b.width() - 2 * kMargin, height);
        y += height + kSpacing;
    }
}
