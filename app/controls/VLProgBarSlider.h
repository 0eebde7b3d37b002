#pragma once

#include "VLSlider.h"

// The playing-position slider of the now-playing bar: no bar and no knob; a glowing fill
// ("gradientFillOn.png") runs from the left edge to 10 points past the position. The ticker
// lies over it. Main thread only.
class VLProgBarSlider : public VLSlider
{
    Q_OBJECT
public:
    explicit VLProgBarSlider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    int knobThickness() const override { return 0; }
};
