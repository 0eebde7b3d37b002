/*
 * Turns URL texts into decoded paths with strict parsing, for local files alone or for any scheme.
 */
#include "VLFileURL.h"

#include <QUrl>

std::optional<QString> VLPathFromFileURL(const QString& urlText)
{
    const QUrl url(urlText, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // Decoding comes before the NUL test so that "%00" is caught; C file calls would end the path
    // there.
    const QString path = url.path(QUrl::FullyDecoded);
    if (path.isEmpty() || path.contains(QChar(0)))
        return std::nullopt;
    return path;
}

QString VLPathOfURL(const QString& urlText)
{
    const QUrl url(urlText, QUrl::StrictMode);
    return url.isValid() ? url.path(QUrl::FullyDecoded) : QString();
}
