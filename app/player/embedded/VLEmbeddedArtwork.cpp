/*
 * Finds a track's picture by turning its location into a local path, reading the picture inside
 * the media file and falling back to an image file in the same folder. A location that leads to no
 * existing local file ends the search before anything is read.
 */
#include "VLEmbeddedArtwork.h"

#include "VLEmbeddedLibrary.h"
#include "VLMediaFileInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace
{

QString localPath(const QString& location)
{
    if (!QUrl(location).isLocalFile())
        return {};
    return VLLocationKey(location);
}

} // namespace

QString VLEmbeddedArtwork::coverFileBeside(const QString& mediaPath)
{
    static const char* const kNames[] = {"cover.jpg",  "cover.jpeg", "cover.png",
                                         "folder.jpg", "folder.png", "front.jpg",
                                         "front.png",  "album.jpg",  "album.png"};
    QDir folder = QFileInfo(mediaPath).dir();
    const QStringList files = folder.entryList(QDir::Files);
    // The order of the names decides, not that of the folder: with "Cover.PNG" and "folder.jpg"
    // present, "Cover.PNG" wins. The name is returned as spelled on disk, which a case-sensitive
    // file system needs.
    for (const char* name : kNames)
        for (const QString& file : files)
            if (file.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return folder.filePath(file);
    return {};
}

bool VLEmbeddedArtwork::hasArtwork(const QString& location)
{
    QString path = localPath(location);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    // Nothing is decoded here, so true does not promise that artwork() gives an image.
    return !VLMediaFileInfo::read(path, true).picture.isEmpty() || !coverFileBeside(path).isEmpty();
}

QImage VLEmbeddedArtwork::artwork(const QString& location)
{
    QString path = localPath(location);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    QByteArray embedded = VLMediaFileInfo::read(path, true).picture;
    // Embedded bytes that do not decode count as no picture, and the folder is tried next.
    if (!embedded.isEmpty()) {
        QImage image = QImage::fromData(embedded);
        if (!image.isNull())
            return image;
    }
    QString cover = coverFileBeside(path);
    return cover.isEmpty() ? QImage() : QImage(cover);
}
