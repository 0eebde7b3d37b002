#pragma once

#include <QSizeF>

class VLLayer;

// Places the sublayers of a layer of the track overlay. Each kind is one shared instance
// (`layoutManager()`). Main thread only.
class MenuLayoutManager
{
public:
    virtual ~MenuLayoutManager() = default;
    virtual QSizeF preferredSizeOfLayer(const VLLayer& layer) const = 0;
    virtual void layoutSublayersOfLayer(VLLayer& layer) const = 0;

    // Spacing between rows and columns, and the margins.
    static constexpr double kSpacing = 8;
    static constexpr double kMargin = 30;
};
