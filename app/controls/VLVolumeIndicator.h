#pragma once

#include "VLLevelIndicator.h"

// The bezel's level bar: ten slots, 120 x 12, not clickable.
class VLVolumeIndicator : public VLLevelIndicator
{
    Q_OBJECT
public:
    explicit VLVolumeIndicator(QWidget* parent = nullptr)
        : VLLevelIndicator(QStringLiteral("volumeItemOn.png"), QStringLiteral("volumeItemOff.png"),
                           10, parent)
    {
        resize(120, 12);
    }
    QSize sizeHint() const override { return QSize(120, 12); }
};
