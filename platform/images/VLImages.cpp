/*
 * Turns a picture name into a resource path, loads the picture at its first request and answers
 * later requests from memory. The cache, the existence test and the icons reach the resources
 * through the name check in resourcePath. Images sit in a mutex-guarded cache; pixmaps are made
 * from them and kept in a second table without a lock. Icons use neither store.
 */
#include "VLImages.h"

#include "VLNamedIconEngine.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <mutex>

namespace
{

// Loaded images by resource name; a null entry remembers a name that has no picture.
class ImageCache
{
public:
    QImage image(const QString& name)
    {
        // Held through the load too, so two threads asking for one new name decode it once;
        // requests for other names wait meanwhile.
        std::lock_guard lock(mMutex);
        auto it = mImages.constFind(name);
        if (it != mImages.constEnd())
            return *it;
        QImage loaded;
        const QString path = VLImages::resourcePath(name);
        // Only the exact name: a reader given a missing file would try other suffixes.
        if (!path.isEmpty() && QFile::exists(path))
            loaded.load(path);
        mImages.insert(name, loaded);
        return loaded;
    }

private:
    std::mutex mMutex;
    QHash<QString, QImage> mImages;
};

ImageCache& cache()
{
    static ImageCache instance;
    return instance;
}

} // namespace

QString VLImages::retinaName(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return name + QStringLiteral("@2x");
    return name.left(dot) + QStringLiteral("@2x") + name.mid(dot);
}

QString VLImages::resourcePath(const QString& name)
{
    // A name, not a path: nothing that could leave the images folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.startsWith(QLatin1Char('.')))
        return {};
    return QStringLiteral(":/images/") + name;
}

QImage VLImages::imageNamed(const QString& name)
{
    return cache().image(name);
}

QImage VLImages::imageNamed(const QString& name, qreal devicePixelRatio)
{
    if (devicePixelRatio > 1.0) {
        QImage retina = cache().image(retinaName(name));
        if (!retina.isNull()) {
            // Changes this copy and not the cached image. The value follows the picture, not the
            // screen: a ratio of 1.5 or 3 gets 2.0 too.
            retina.setDevicePixelRatio(2.0);
            return retina;
        }
    }
    return imageNamed(name);
}

QPixmap VLImages::pixmapNamed(const QString& name)
{
    static QHash<QString, QPixmap> pixmaps;
    auto it = pixmaps.constFind(name);
    if (it != pixmaps.constEnd())
        return *it;
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const QPixmap pixmap = QPixmap::fromImage(imageNamed(name, ratio));
    pixmaps.insert(name, pixmap);
    return pixmap;
}

QIcon VLImages::iconNamed(const QString& name)
{
    if (!exists(name))
        return {};
    return QIcon(new VLNamedIconEngine(name));
}

bool VLImages::exists(const QString& name)
{
    const QString path = resourcePath(name);
    return !path.isEmpty() && QFile::exists(path);
}
