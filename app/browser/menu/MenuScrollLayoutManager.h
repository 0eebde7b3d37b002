#pragma once

#include "MenuLayoutManager.h"

// Gives each sublayer of the scroller its width and at least its height, from its top left, so
// that a taller table scrolls vertically.
class MenuScrollLayoutManager : public MenuLayoutManager
{
public:
    static MenuScrollLayoutManager* layoutManager();
    QSizeF preferredSizeOfLayer(const VLLayer& layer) const override;
    void layoutSublayersOfLayer(VLLayer& layer) const override;
};
