/*
 * Turns the rows of ImageTable.def into one table and rasterises a row by calling its draw
 * function on a transparent image. Both renderers scale the painter first, so a draw function
 * works in the entry's logical size whatever the pixel size is.
 */
#include "ImageTable.h"

namespace imagegen
{

const std::vector<ImageEntry>& imageTable()
{
#define VL_IMAGE(name, w, h, fn, glyph, variant)                                                   \
    ImageEntry{QStringLiteral(name), w, h, fn, Glyph::glyph, variant},
    static const std::vector<ImageEntry> table{
#include "ImageTable.def"
    };
#undef VL_IMAGE
    return table;
}

QImage renderImage(const ImageEntry& entry, int scale)
{
    QImage image(entry.width * scale, entry.height * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.scale(scale, scale);
    entry.draw(p, QSizeF(entry.width, entry.height), entry.glyph, entry.variant);
    p.end();
    return image;
}

QImage renderImageAt(const ImageEntry& entry, int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Each axis has its own factor, so an entry that is not square is stretched to fill the
    // square.
    p.scale(qreal(pixels) / entry.width, qreal(pixels) / entry.height);
    entry.draw(p, QSizeF(entry.width, entry.height), entry.glyph, entry.variant);
    p.end();
    return image;
}

QString retinaName(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return name + QStringLiteral("@2x");
    return name.left(dot) + QStringLiteral("@2x") + name.mid(dot);
}

} // namespace imagegen
