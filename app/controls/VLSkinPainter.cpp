/*
 * Draws named skin images into a rectangle: one function stretches a bar between two caps, the
 * other centres a single image. Sizes are divided by the pixel ratio, so high-density images keep
 * their logical size. Both restore the painter afterwards, so the smoothing hint does not reach
 * the caller's later drawing.
 */
#include "VLSkinPainter.h"

#include "images/VLImages.h"

#include <QPainter>

namespace VLSkinPainter
{

// The caps keep their width and the middle takes the rest: in a bar 100 wide with caps of 6, the
// fill covers 88 from offset 6.
void drawThreePartBar(QPainter& painter, const QRect& rect, const QString& leftCap,
                      const QString& middle, const QString& rightCap)
{
    const QPixmap left = VLImages::pixmapNamed(leftCap);
    const QPixmap fill = VLImages::pixmapNamed(middle);
    const QPixmap right = VLImages::pixmapNamed(rightCap);
    const qreal ratio = left.isNull() ? 1.0 : left.devicePixelRatio();
    // A missing cap counts as 0 wide, so the fill runs on to that edge.
    const int leftWidth = left.isNull() ? 0 : int(left.width() / ratio);
    const int rightWidth = right.isNull() ? 0 : int(right.width() / right.devicePixelRatio());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!left.isNull())
        painter.drawPixmap(QRect(rect.left(), rect.top(), leftWidth, rect.height()), left);
    if (!fill.isNull())
        painter.drawPixmap(QRect(rect.left() + leftWidth, rect.top(),
                                 qMax(0, rect.width() - leftWidth - rightWidth), rect.height()),
                           fill);
    if (!right.isNull())
        painter.drawPixmap(
            QRect(rect.right() - rightWidth + 1, rect.top(), rightWidth, rect.height()), right);
    painter.restore();
}

void drawCentered(QPainter& painter, const QRect& rect, const QString& image)
{
    const QPixmap pixmap = VLImages::pixmapNamed(image);
    if (pixmap.isNull())
        return;
    QSize size = (QSizeF(pixmap.size()) / pixmap.devicePixelRatio()).toSize();
    // Images are only ever shrunk, in proportion: 40 x 20 in a 20 x 20 rectangle becomes 20 x 10,
    // placed 5 down.
    if (size.width() > rect.width() || size.height() > rect.height())
        size.scale(rect.size(), Qt::KeepAspectRatio);
    const QRect target(rect.x() + (rect.width() - size.width()) / 2,
                       rect.y() + (rect.height() - size.height()) / 2, size.width(), size.height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, pixmap);
    painter.restore();
}

} // namespace VLSkinPainter
