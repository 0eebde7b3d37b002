#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QString>

class QDBusArgument;

// The picture types of the StatusNotifierItem protocol: an icon as width, height and ARGB32
// pixels in network byte order ("(iiay)"), and a tool tip as icon name, icons, title and text
// ("(sa(iiay)ss)").
struct VLStatusNotifierPixmap {
    int width = 0;
    int height = 0;
    QByteArray bytes;

    static VLStatusNotifierPixmap fromImage(const QImage& image);
    QImage toImage() const;
};
using VLStatusNotifierPixmaps = QList<VLStatusNotifierPixmap>;

struct VLStatusNotifierToolTip {
    QString iconName;
    VLStatusNotifierPixmaps icons;
    QString title;
    QString text;
};

Q_DECLARE_METATYPE(VLStatusNotifierPixmap)
Q_DECLARE_METATYPE(VLStatusNotifierToolTip)

QDBusArgument& operator<<(QDBusArgument& argument, const VLStatusNotifierPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, VLStatusNotifierPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const VLStatusNotifierToolTip& toolTip);
const QDBusArgument& operator>>(const QDBusArgument& argument, VLStatusNotifierToolTip& toolTip);

// Registers the types with QtDBus; any thread, any number of times.
void VLRegisterStatusNotifierTypes();
