#pragma once

#include <QImage>
#include <QString>

// A track's artwork as the embedded player finds it: the picture embedded in the media file, else
// a cover image in the file's folder ("cover.jpg", "folder.jpg", "cover.png", ...). Streams and
// files that are not local have none. Any thread.
class VLEmbeddedArtwork
{
public:
    // The cover image file in the folder of the media file at `mediaPath`; empty when none.
    static QString coverFileBeside(const QString& mediaPath);
    // Whether the track at `location` (a file URL text) has artwork.
    static bool hasArtwork(const QString& location);
    // Its artwork; a null image when none (or when it does not decode).
    static QImage artwork(const QString& location);
};
