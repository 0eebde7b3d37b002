/*
 * Paints one of two images, depending on whether the mouse is over the button or pressing it. The
 * enter and leave events only flip mHovered and ask for a repaint; paintEvent makes the choice, so
 * images replaced by setImages show at the next paint.
 */
#include "VLWindowButton.h"

#include "VLSkinPainter.h"

#include <QPainter>

VLWindowButton::VLWindowButton(QString image, QString hoverImage, QWidget* parent)
    : QAbstractButton(parent), mImage(std::move(image)), mHoverImage(std::move(hoverImage))
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void VLWindowButton::setImages(QString image, QString hoverImage)
{
    mImage = std::move(image);
    mHoverImage = std::move(hoverImage);
    update();
}

void VLWindowButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Without a hover image, mImage is drawn in every state.
    const QString& image = (mHovered || isDown()) && !mHoverImage.isEmpty() ? mHoverImage : mImage;
    VLSkinPainter::drawCentered(painter, rect(), image);
}

void VLWindowButton::enterEvent(QEnterEvent*)
{
    mHovered = true;
    update();
}

void VLWindowButton::leaveEvent(QEvent*)
{
    mHovered = false;
    update();
}
