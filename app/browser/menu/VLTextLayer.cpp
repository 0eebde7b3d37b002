/*
 * Measures and draws one line of text with the same font, so that a layer given its preferred size
 * has room for the whole text.
 */
#include "VLTextLayer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

std::unique_ptr<VLTextLayer> VLTextLayer::layerWithText(const QString& text, double fontSize)
{
    auto layer = std::make_unique<VLTextLayer>();
    layer->string = text;
    layer->font = QFont(QStringLiteral("Lucida Grande"));
    layer->font.setStyleHint(QFont::SansSerif);
    layer->font.setBold(true);
    layer->font.setPixelSize(int(fontSize));
    // Comes last because the size is measured from the string and font set above.
    layer->frame.setSize(layer->preferredFrameSize());
    return layer;
}

QSizeF VLTextLayer::preferredFrameSize() const
{
    const QFontMetricsF metrics(font);
    // An advance of 100.3 gives a width of 103; the spare room keeps rounding from causing an
    // ellipsis.
    return {std::ceil(metrics.horizontalAdvance(string)) + 2, std::ceil(metrics.height())};
}

void VLTextLayer::drawInContext(QPainter& painter) const
{
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(foregroundColor);
    const QString shown = metrics.elidedText(string, Qt::ElideRight, bounds().width());
    painter.drawText(bounds(), int(alignment | Qt::AlignVCenter), shown);
}
