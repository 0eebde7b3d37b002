#pragma once

#include "VLLevelIndicator.h"

// The rating indicator of the floater, the desktop art and the preferences: five stars, 60 x 12,
// clickable and editable.
class VLLevelIndicatorGray : public VLLevelIndicator
{
    Q_OBJECT
public:
    explicit VLLevelIndicatorGray(QWidget* parent = nullptr)
        : VLLevelIndicator(QStringLiteral("starOn.png"), QStringLiteral("starOff.png"), 5, parent)
    {
        setEditable(true);
        resize(60, 12);
    }
    QSize sizeHint() const override { return QSize(60, 12); }
};
