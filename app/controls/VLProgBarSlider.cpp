/*
 * Paints a rounded dark well, the fill image clipped to it, and the outline last so the fill
 * cannot cover it. Range, value and the mapping to pixels come from VLSlider.
 */
#include "VLProgBarSlider.h"

#include "images/VLImages.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

VLProgBarSlider::VLProgBarSlider(QWidget* parent) : VLSlider(parent) {}

void VLProgBarSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on pixel centres, keeping it sharp and
    // inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath well;
    well.addRoundedRect(frame, 4, 4);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(12, 12, 14));
    background.setColorAt(1, QColor(24, 24, 28));
    painter.fillPath(well, background);
    if (isEnabled() && maximum() > minimum() && value() > minimum()) {
        // Capped at the width: position 295 in a 300-pixel slider ends at 300, not 305.
        const double end = qMin<double>(width(), positionOf(value()) + 10);
        painter.save();
        painter.setClipPath(well);
        const QPixmap fill = VLImages::pixmapNamed(QStringLiteral("gradientFillOn.png"));
        // The clip trims the 34-pixel bar: at height 20 it starts at -7.
        const QRectF bar(0, (height() - 34) / 2.0, end, 34);
        if (!fill.isNull())
            painter.drawPixmap(bar, fill, QRectF(fill.rect()));
        painter.restore();
    }
    painter.setPen(QColor(255, 255, 255, 28));
    painter.drawPath(well);
}
