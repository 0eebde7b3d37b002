/*
 * Paints a cover in layers: a diagonal gradient, six translucent shapes, then a dark band with the
 * title and artist on top. All measures are fractions of the size, so the layout scales with it.
 * The order of painting matters, as each layer covers the one before.
 */
#include "DemoCovers.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QImage DemoCover(const QString& title, const QString& artist, unsigned colour, int seed, int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    QColor base(QRgb(colour | 0xff000000u));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient background(0, 0, size, size);
    background.setColorAt(0, base.lighter(150));
    background.setColorAt(1, base.darker(180));
    painter.fillRect(image.rect(), background);

    // A pattern of circles, stripes or waves, by seed.
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        // Each round is a little brighter, from factor 110 to 185, and the low alpha lets
        // overlapping shapes add up.
        QColor shape = base.lighter(110 + 15 * i);
        shape.setAlpha(70);
        painter.setBrush(shape);
        int step = size / 6;
        switch (seed % 3) {
        case 0:
            // Circles share one centre and shrink: at size 300 the step is 50 and the radii run
            // 180, 150 and so on down to 30. The largest comes first, so the middle ends up
            // brightest.
            painter.drawEllipse(QPointF(size * 0.7, size * 0.35), step * (6 - i) * 0.6,
                                step * (6 - i) * 0.6);
            break;
        case 1:
            // At size 300 the stripes are 25 wide, start every 50 and end at 186, above the band
            // that begins at 204.
            painter.drawRect(QRectF(i * step, 0, step * 0.5, size * 0.62));
            break;
        default: {
            QPainterPath wave;
            // One ribbon: the upper edge runs left to right, the lower one back, and filling
            // closes the path. At size 300 the first starts at height 60, and each later one
            // starts 25 lower.
            wave.moveTo(0, size * 0.2 + i * step * 0.5);
            wave.cubicTo(size * 0.3, i * step * 0.5, size * 0.6, size * 0.45 + i * step * 0.4, size,
                         size * 0.25 + i * step * 0.5);
            wave.lineTo(size, size * 0.3 + i * step * 0.5);
            wave.cubicTo(size * 0.6, size * 0.5 + i * step * 0.4, size * 0.3,
                         size * 0.05 + i * step * 0.5, 0, size * 0.25 + i * step * 0.5);
            painter.drawPath(wave);
        }
        }
    }

    // The texts on a dark band at the bottom.
    QRectF band(0, size * 0.68, size, size * 0.32);
    painter.fillRect(band, QColor(0, 0, 0, 120));
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(size / 11);
    font.setBold(true);
    painter.setFont(font);
    // The band is split between the two texts: at size 300 the title gets heights 210 to 258 and
    // the artist 255 to 294.
    painter.drawText(band.adjusted(size * 0.05, size * 0.02, -size * 0.05, -size * 0.14),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    font.setPixelSize(size / 16);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(band.adjusted(size * 0.05, size * 0.17, -size * 0.05, -size * 0.02),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, artist);
    return image;
}
