#include "ImageTable.h"

namespace imagegen
{

const std::vector<ImageSpec>& imageTable()
{
#define VL_IMAGE(name, w, h, fn, glyph, variant)                                                   \
    ImageSpec{QStringLiteral(name), w, h, fn, Glyph::glyph, variant},
    static const std::vector<ImageSpec> table{
#include "ImageTable.def"
    };
#undef VL_IMAGE
    return table;
}

QImage renderImage(const ImageSpec& spec, int scale)
{
    QImage image(spec.width * scale, spec.height * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.scale(scale, scale);
    spec.draw(p, QSizeF(spec.width, spec.height), spec.glyph, spec.variant);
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
