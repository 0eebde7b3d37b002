/*
 * Paints derived images: one with a fading reflection below, one fitted into a fixed size, and an
 * icon with artwork set into it. Each works on premultiplied ARGB, so transparency survives, and
 * leaves its source images unchanged.
 */
#include "VLImageEffects.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

QImage appendReflectionToImage(const QImage& image, double fraction)
{
    if (image.isNull())
        return image;
    const int w = image.width();
    const int h = image.height();
    // The clamp keeps the reflection no taller than the image: height 100 with fraction 0.25 adds
    // 25 rows, and a fraction of 3 adds 100.
    const int r = std::max(0, int(std::lround(h * std::clamp(fraction, 0.0, 1.0))));
    QImage result(w, h + r, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.drawImage(0, 0, image);
    if (r > 0) {
        // The mirror image's top r rows (the part next to the original), faded by the gradient.
        QImage mirror(w, r, QImage::Format_ARGB32_Premultiplied);
        mirror.fill(Qt::transparent);
        {
            QPainter m(&mirror);
            m.drawImage(0, 0, image.mirrored(false, true), 0, 0, w, r);
            // Keeps the mirrored pixels but multiplies them by the gradient's alpha, from about
            // half at the seam to nothing at the bottom. The gradient's white does not show.
            m.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            QLinearGradient fade(0, 0, 0, r);
            fade.setColorAt(0, QColor(255, 255, 255, 128));
            fade.setColorAt(1, QColor(255, 255, 255, 0));
            m.fillRect(mirror.rect(), fade);
        }
        painter.drawImage(0, h, mirror);
    }
    return result;
}

QImage thumbnailWithSize(const QImage& image, QSize size)
{
    if (image.isNull() || size.isEmpty())
        return {};
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    // The aspect ratio is kept and the rest stays transparent: 200 by 100 into 64 by 64 becomes 64
    // by 32, drawn at y 16.
    const QImage scaled = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2,
                      scaled);
    return result;
}

QImage composedApplicationIcon(const QImage& applicationIcon, const QImage& artwork,
                               const QImage& gloss)
{
    QImage icon = applicationIcon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (icon.isNull())
        return icon;
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // (17, 9) from the bottom-left corner is (17, height - 9 - 96) from the top-left.
    const QRect artRect(17, icon.height() - 9 - 96, 96, 96);
    // Source replaces the icon's pixels, alpha included, so transparent parts of the artwork leave
    // holes and do not show the icon beneath.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(
        artRect, artwork.scaled(artRect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // Must be restored before the gloss, which would otherwise replace the whole icon.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!gloss.isNull())
        painter.drawImage(icon.rect(), gloss);
    return icon;
}
