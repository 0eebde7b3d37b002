#pragma once

#include "VLSlider.h"

// The volume slider of the desktop-art control panel: the slider with the panel's bar.
class VLDeskSlider : public VLSlider
{
    Q_OBJECT
public:
    explicit VLDeskSlider(QWidget* parent = nullptr) : VLSlider(deskSkin(), parent) {}

private:
    static Skin deskSkin()
    {
        Skin skin;
        skin.leftCap = QStringLiteral("deskControllerSliderLeftCap.png");
        skin.middle = QStringLiteral("deskControllerSliderMiddle.png");
        skin.rightCap = QStringLiteral("deskControllerSliderRightCap.png");
        skin.barHeight = 7;
        return skin;
    }
};
