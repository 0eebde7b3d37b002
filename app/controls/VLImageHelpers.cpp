/*
 * Builds new images on clear canvases and leaves the source untouched. A null image comes back
 * null from the reflection, but as an empty canvas of the requested size from the thumbnail.
 */
#include "VLImageHelpers.h"

#include <QLinearGradient>
#include <QPainter>

QImage VLAppendReflectionToImage(const QImage& image, double fraction)
{
    if (image.isNull())
        return image;
    const int w = image.width();
    const int h = image.height();
    // Rounded down: a height of 200 and a fraction of 0.25 give 50 rows of reflection and a result
    // 250 high.
    const int r = int(h * fraction);
    QImage result(w, h + r, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.drawImage(0, 0, image);
    if (r > 0) {
        QImage reflection(w, r, QImage::Format_ARGB32_Premultiplied);
        reflection.fill(Qt::transparent);
        {
            QPainter mirror(&reflection);
            // The flipped image's first r rows are the original's last r, so the reflection meets
            // the image at its bottom edge.
            mirror.drawImage(0, 0, image.mirrored(false, true), 0, 0, w, r);
            // Keeps the drawn colours and multiplies their opacity by the gradient's alpha.
            mirror.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            QLinearGradient mask(0, 0, 0, r);
            mask.setColorAt(0, QColor(255, 255, 255, 128));
            mask.setColorAt(1, QColor(255, 255, 255, 0));
            mirror.fillRect(reflection.rect(), mask);
        }
        painter.drawImage(0, h, reflection);
    }
    return result;
}

QImage VLThumbnail(const QImage& image, const QSize& size)
{
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    if (image.isNull())
        return result;
    const QImage scaled = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&result);
    // A 400 by 200 image in a 100 by 100 thumbnail scales to 100 by 50 and starts at y 25.
    painter.drawImage((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2,
                      scaled);
    return result;
}
