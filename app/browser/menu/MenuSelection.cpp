/*
 * Paints the highlight from the outline that MenuBody builds, back to front: glow, translucent
 * fill, then border.
 */
#include "MenuSelection.h"

#include <QPainter>
#include <QPainterPath>

void MenuSelection::drawInContext(QPainter& painter) const
{
    QPainterPath outline;
    addRectToContext(bounds(), outline);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (bloom > 0) {
        // The glow: wide soft strokes round the outline, brighter with the bloom.
        for (int i = 4; i >= 1; --i) {
            QColor glow = Qt::white;
            glow.setAlphaF(float(bloom * 0.35 / i));
            painter.strokePath(outline,
                               QPen(glow, 3 + i * 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
    }
    painter.fillPath(outline, bgColor.value_or(QColor(0, 0, 0, 178)));
    painter.strokePath(outline, QPen(fgColor.value_or(Qt::white), 3));
    painter.restore();
}
