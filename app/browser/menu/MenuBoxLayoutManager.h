#pragma once

#include "MenuLayoutManager.h"

// Stacks the sublayers from the top, each as wide as the layer less the margins and all of one
// height, 8 apart, within 30 margins (the content layer, which holds only the scroller).
class MenuBoxLayoutManager : public MenuLayoutManager
{
public:
    static MenuBoxLayoutManager* layoutManager();
    QSizeF preferredSizeOfLayer(const VLLayer& layer) const override;
    void layoutSublayersOfLayer(VLLayer& layer) const override;
};
