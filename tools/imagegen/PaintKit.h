#pragma once

#include "Glyphs.h"

#include <QColor>
#include <QImage>
#include <QPainter>

namespace imagegen
{

// The one palette every picture draws from.
namespace palette
{
inline const QColor glyph{0xd4, 0xd4, 0xd4};
inline const QColor glyphBright{0xff, 0xff, 0xff};
inline const QColor accent{0x4d, 0xa8, 0xff};
inline const QColor accentBright{0x9c, 0xd0, 0xff};
inline const QColor accentDeep{0x2f, 0x86, 0xe0};
inline const QColor gold{0xf7, 0xbe, 0x38};
inline const QColor goldDeep{0xe3, 0x8e, 0x12};
inline const QColor menuGrey{0x86, 0x86, 0x86};
} // namespace palette

// A Gaussian-like blur (three box passes) of a premultiplied image; sigma in pixels.
QImage blurred(const QImage& image, qreal sigma);

// Paints path (in the painter's current coordinates) as a blurred shadow or glow.
// blur and offset are in the painter's coordinates.
void paintShadow(QPainter& p, const QPainterPath& path, const QColor& color, qreal blur,
                 QPointF offset);

// The glyph scaled from its 100-box into box.
QPainterPath glyphIn(Glyph glyph, const QRectF& box);

// A box of the given side centred in a canvas of the given size.
QRectF centredBox(QSizeF canvas, qreal side, QPointF shift = {});

// A vertical linear gradient over box.
QLinearGradient vertical(const QRectF& box, const QColor& top, const QColor& bottom);

QColor withAlpha(QColor color, qreal alpha);

} // namespace imagegen
