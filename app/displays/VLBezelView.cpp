/*
 * Paints the panel in two steps: it wipes the whole widget to clear, then fills one rounded
 * outline computed from the current size.
 */
#include "VLBezelView.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

VLBezelView::VLBezelView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void VLBezelView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF r(rect());
    // Source mode replaces the pixels; blending a transparent colour over them would leave the old
    // ones in place.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(r, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing);

    // The panel's outline: from the middle of the bottom edge, through each corner with an arc of
    // the corner radius, back to the start.
    const double minX = std::trunc(r.left()), maxX = std::trunc(r.right());
    const double minY = std::trunc(r.top()), maxY = std::trunc(r.bottom());
    const double midX = std::trunc(r.x() + 0.5 * r.width());
    const double midY = std::trunc(r.y() + 0.5 * r.height());
    QPainterPath path;
    // Qt's y grows downwards, so minY is the top edge: the path starts at the top middle and runs
    // clockwise. arcTo() itself adds the straight line to the start of its arc. In a 200 by 200
    // widget the first arc goes from (175, 0) to (200, 25).
    path.moveTo(midX, minY);
    path.arcTo(QRectF(maxX - 2 * kCornerRadius, minY, 2 * kCornerRadius, 2 * kCornerRadius), 90,
               -90);
    path.lineTo(maxX, midY);
    path.arcTo(QRectF(maxX - 2 * kCornerRadius, maxY - 2 * kCornerRadius, 2 * kCornerRadius,
                      2 * kCornerRadius),
               0, -90);
    path.lineTo(midX, maxY);
    path.arcTo(QRectF(minX, maxY - 2 * kCornerRadius, 2 * kCornerRadius, 2 * kCornerRadius), 270,
               -90);
    path.lineTo(minX, midY);
    path.arcTo(QRectF(minX, minY, 2 * kCornerRadius, 2 * kCornerRadius), 180, -90);
    path.closeSubpath();
    painter.fillPath(path, QColor::fromRgbF(0, 0, 0, kFillAlpha));
}
