#pragma once

#include "VLLayer.h"

// The layer over the body that receives the scroller; laid out by the box layout. Its property
// changes never animate.
class MenuContent : public VLLayer
{
public:
    MenuContent();
};
