#include "MenuBody.h"

#include <QPainterPath>
#include <algorithm>

void MenuBody::addRectToContext(const QRectF& rect, QPainterPath& path)
{
    const double x = rect.x();
    const double y = rect.y();
    const double w = rect.width();
    const double h = rect.height();
    const double r = std::max(0.0, std::min(20.0, 0.5 * (h - 20)));
    const double left = x + 10 + r;
    const double right = x + w - 10 - r;
    const double top = y + 10 + r;
    const double bottom = y + h - 10 - r;
    const double midX = x + w / 2;
    // Left half: from the top middle round the left side to the bottom middle.
    path.moveTo(midX, y + 10);
    path.lineTo(left, y + 10);
    path.arcTo(QRectF(left - r, top - r, 2 * r, 2 * r), 90, 90);
    path.lineTo(x + 10, bottom);
    path.arcTo(QRectF(left - r, bottom - r, 2 * r, 2 * r), 180, 90);
    path.lineTo(midX, y + h - 10);
    // Right half: back up round the right side.
    path.lineTo(right, y + h - 10);
    path.arcTo(QRectF(right - r, bottom - r, 2 * r, 2 * r), 270, 90);
    path.lineTo(x + w - 10, top);
    path.arcTo(QRectF(right - r, top - r, 2 * r, 2 * r), 0, 90);
    path.closeSubpath();
}
