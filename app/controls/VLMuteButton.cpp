/*
 * Keeps the mute state in QAbstractButton's checked flag and picks the image at each paint from
 * that flag and the hover flag, which the enter and leave handlers maintain.
 */
#include "VLMuteButton.h"

#include "VLSkinPainter.h"

#include <QPainter>

VLMuteButton::VLMuteButton(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void VLMuteButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QString image = isChecked() ? QStringLiteral("minVolumeIcon") : QStringLiteral("maxVolumeIcon");
    // The extension is added last: checked and hovered gives "minVolumeIconHighlighted.png".
    if (mHovered)
        image += QStringLiteral("Highlighted");
    VLSkinPainter::drawCentered(painter, rect(), image + QStringLiteral(".png"));
}

void VLMuteButton::enterEvent(QEnterEvent*)
{
    mHovered = true;
    update();
}

void VLMuteButton::leaveEvent(QEvent*)
{
    mHovered = false;
    update();
}
