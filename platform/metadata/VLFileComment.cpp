/*
 * Fetches a media file's comment through TagLib's format-neutral tag interface and trims it,
 * giving an empty string when no tag can be reached.
 */
#include "VLFileComment.h"

#include <QFile>
#include <taglib/fileref.h>
#include <taglib/tag.h>

QString VLFileComment(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QByteArray name = QFile::encodeName(path);
    // Tags only: the audio properties are not needed.
    const TagLib::FileRef file(name.constData(), false);
    if (file.isNull() || !file.tag())
        return QString();
    return QString::fromStdString(file.tag()->comment().to8Bit(true)).trimmed();
}
