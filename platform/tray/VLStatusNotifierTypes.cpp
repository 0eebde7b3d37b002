/*
 * Turns a QImage into the pixel block that travels over D-Bus and back, and teaches QtDBus to
 * stream the picture and tool tip structures. VLRegisterStatusNotifierTypes has to run before such
 * values are sent or read, because QtDBus finds the stream operators through that registration.
 * Both operators of a type must name the same fields in the same order, which also fixes the D-Bus
 * signature.
 */
#include "VLStatusNotifierTypes.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QtEndian>

VLStatusNotifierPixmap VLStatusNotifierPixmap::fromImage(const QImage& image)
{
    VLStatusNotifierPixmap pixmap;
    if (image.isNull())
        return pixmap;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    pixmap.width = argb.width();
    pixmap.height = argb.height();
    // Four bytes a pixel without row padding, so 22 by 22 takes 1936; widened before multiplying
    // so that the product doesn't overflow int.
    pixmap.bytes.resize(qsizetype(argb.width()) * argb.height() * 4);
    auto* out = reinterpret_cast<quint32*>(pixmap.bytes.data());
    for (int y = 0; y < argb.height(); ++y) {
        // The pixel 0x80FF0000 goes out as the bytes 80 FF 00 00 whatever the machine's byte
        // order.
        const auto* line = reinterpret_cast<const quint32*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            *out++ = qToBigEndian(line[x]);
    }
    return pixmap;
}

QImage VLStatusNotifierPixmap::toImage() const
{
    // The loop below reads width * height pixels without looking at the size again, so a block of
    // any other length gives a null image.
    if (width <= 0 || height <= 0 || bytes.size() != qsizetype(width) * height * 4)
        return QImage();
    QImage image(width, height, QImage::Format_ARGB32);
    const auto* in = reinterpret_cast<const quint32*>(bytes.constData());
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qFromBigEndian(*in++);
    }
    return image;
}

QDBusArgument& operator<<(QDBusArgument& argument, const VLStatusNotifierPixmap& pixmap)
{
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.bytes;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, VLStatusNotifierPixmap& pixmap)
{
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.bytes;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const VLStatusNotifierToolTip& toolTip)
{
    argument.beginStructure();
    argument << toolTip.iconName << toolTip.icons << toolTip.title << toolTip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, VLStatusNotifierToolTip& toolTip)
{
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.icons >> toolTip.title >> toolTip.text;
    argument.endStructure();
    return argument;
}

void VLRegisterStatusNotifierTypes()
{
    // The element type goes first: the signature of a list, even an empty one, is built from its
    // registered element.
    qDBusRegisterMetaType<VLStatusNotifierPixmap>();
    qDBusRegisterMetaType<VLStatusNotifierPixmaps>();
    qDBusRegisterMetaType<VLStatusNotifierToolTip>();
}
