#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

// The program's pictures by resource name ("bezelPlay.png", "album.png", "NSApplicationIcon").
// The pictures live in the Qt resource system under ":/images/<name>", each with a twice-size
// version "<name>@2x" for high-density screens; the executable provides them by linking
// vl_resources. An unknown name gives a null image, pixmap or icon, never an error.
//
// imageNamed and exists may be called from any thread; pixmapNamed and iconNamed only from
// the main (GUI) thread. Images and pixmaps are cached for the life of the process.
class VLImages
{
public:
    // The picture at its logical size (device pixel ratio 1).
    static QImage imageNamed(const QString& name);
    // The picture for a screen of the given device pixel ratio: above 1, the twice-size
    // version (with device pixel ratio 2, so its logical size is unchanged) when there is one.
    static QImage imageNamed(const QString& name, qreal devicePixelRatio);
    // The picture for the application's device pixel ratio.
    static QPixmap pixmapNamed(const QString& name);
    // Both sizes of the picture, for buttons and menu items, decoded when first drawn (and then
    // kept by the icon, not by this cache).
    static QIcon iconNamed(const QString& name);
    static bool exists(const QString& name);

    // The name of the picture's twice-size version ("album.png": "album@2x.png").
    static QString retinaName(const QString& name);
    // The resource path of a name; empty for names that cannot be picture names.
    static QString resourcePath(const QString& name);
};
