#pragma once

#include "MenuBody.h"

// The highlight behind the selected row: the rounded outline filled dark and stroked white, and
// a glow (`bloom`, 0 to 0.5) while it flashes.
class MenuSelection : public MenuBody
{
public:
    double bloom = 0;

protected:
    void drawInContext(QPainter& painter) const override;
};
