/*
 * Supplies drawing helpers: soft shadows, glyph placement, gradients and colour fading. A shadow
 * is drawn sharp on a layer as large as the target, blurred there by repeated row and column
 * averages, then laid over the target pixel for pixel. The other helpers compute a value and keep
 * no state.
 */
#include "PaintKit.h"

#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <vector>

namespace imagegen
{

namespace
{

// One box pass of the given radius along rows (horizontal) or columns, on all four channels.
void boxPass(QImage& image, int radius, bool horizontal)
{
    if (radius < 1)
        return;
    const int w = image.width();
    const int h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    std::vector<QRgb> line(length);
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> QRgb& {
            return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(l))[i]
                              : reinterpret_cast<QRgb*>(image.scanLine(i))[l];
        };
        // Work from a copy, because at(i) is overwritten while later sums still need the old
        // values.
        for (int i = 0; i < length; ++i)
            line[i] = at(i);
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            if (i < 0 || i >= length)
                return;
            const QRgb c = line[i];
            sum[0] += sign * qAlpha(c);
            sum[1] += sign * qRed(c);
            sum[2] += sign * qGreen(c);
            sum[3] += sign * qBlue(c);
        };
        for (int i = -radius; i <= radius; ++i)
            add(i, 1);
        // The sums cover the window centred on pixel i. Each step drops the pixel that leaves and
        // adds the one that enters, so the cost per pixel does not grow with the radius.
        for (int i = 0; i < length; ++i) {
            // Pixels outside the line count as zero but the divisor stays the full window, so
            // colour fades out at the image border.
            at(i) = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
            add(i - radius, -1);
            add(i + radius + 1, 1);
        }
    }
}

} // namespace

QImage blurred(const QImage& source, qreal sigma)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (sigma <= 0.05)
        return image;
    // Three box passes of width w approximate a Gaussian of sigma^2 = 3 (w^2 - 1) / 12.
    const int radius = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    // For sigma 2 the formula gives 1.56, rounded to radius 2, a window of 5 pixels.
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(image, radius, true);
        boxPass(image, radius, false);
    }
    return image;
}

void paintShadow(QPainter& p, const QPainterPath& path, const QColor& color, qreal blur,
                 QPointF offset)
{
    QPaintDevice* device = p.device();
    // The layer is in device pixels, so blur must be converted: at scale 2 a blur of 3 becomes a
    // sigma of 6. The horizontal factor stands for both axes.
    const qreal scale = p.transform().m11();
    QImage layer(device->width(), device->height(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter q(&layer);
        q.setRenderHint(QPainter::Antialiasing);
        q.setTransform(p.transform());
        q.fillPath(path.translated(offset), color);
    }
    layer = blurred(layer, blur * scale);
    p.save();
    // The layer already holds transformed pixels; keeping the transform would apply it twice.
    p.resetTransform();
    p.drawImage(0, 0, layer);
    p.restore();
}

QPainterPath glyphIn(Glyph glyph, const QRectF& box)
{
    QTransform t;
    t.translate(box.left(), box.top());
    t.scale(box.width() / 100.0, box.height() / 100.0);
    return t.map(glyphPath(glyph));
}

QRectF centredBox(QSizeF canvas, qreal side, QPointF shift)
{
    return QRectF((canvas.width() - side) / 2 + shift.x(), (canvas.height() - side) / 2 + shift.y(),
                  side, side);
}

QLinearGradient vertical(const QRectF& box, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

} // namespace imagegen
