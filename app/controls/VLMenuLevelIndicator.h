#pragma once

#include "VLLevelIndicator.h"

// The rating indicator in menus and the status pop-up: five grey stars and dots, 65 x 11,
// clickable and editable.
class VLMenuLevelIndicator : public VLLevelIndicator
{
    Q_OBJECT
public:
    explicit VLMenuLevelIndicator(QWidget* parent = nullptr)
        : VLLevelIndicator(QStringLiteral("greyStar.png"), QStringLiteral("greyDot.png"), 5, parent)
    {
        setEditable(true);
        resize(65, 11);
    }
    QSize sizeHint() const override { return QSize(65, 11); }
};
