#include "VLDeskController.h"

VLDeskController::VLDeskController(const QRect& contentRect)
    : VLDisplayWindow(contentRect, Level::Above, false)
{
    setWindowTitle(QStringLiteral("Desktop Controls"));
    hide();
}

void VLDeskController::orderFront()
{
    if (isVisible())
        return;
    mFadeDir = 0;
    show();
    raise();
}

void VLDeskController::orderOut()
{
    if (!isVisible())
        return;
    mFadeDir = 1;
    hide();
}
