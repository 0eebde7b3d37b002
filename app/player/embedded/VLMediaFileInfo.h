#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// What the embedded player reads from a media file it adds to its library: the tags (ID3v2 in
// MP3 files, Vorbis comments in FLAC files, the iTunes atoms of MP4 files), the length (WAV, FLAC
// and constant-bit-rate MP3) and the embedded cover picture (ID3 APIC, FLAC PICTURE, MP4 covr).
// Reads at most the file's first few megabytes; a file it does not understand gives empty values.
// Any thread.
struct VLMediaFileInfo {
    QString title, artist, album, genre;
    int64_t totalTime = 0; // milliseconds; 0 when unknown
    QByteArray picture;    // encoded image bytes, empty when none

    // By the file's extension: the audio and video types the player plays.
    static bool isMediaFile(const QString& path);
    // Tags and length; `withPicture` also reads the embedded picture.
    static VLMediaFileInfo read(const QString& path, bool withPicture = false);
};
