#pragma once

#include <QByteArray>
#include <QString>

// Small media files that stand in for music: the demo plays on the player's clock, so the files
// only need to exist, have the right type and carry what the player reads from them.

// A WAV file of silence, `milliseconds` long (8 kHz, 8-bit mono).
QByteArray DemoSilentWav(int milliseconds);
// An MP3 file made of an ID3v2.3 tag (title, artist, album, genre and, when given, a cover
// picture as APIC) followed by a few silent MPEG-1 Layer III frames.
QByteArray DemoTaggedMp3(const QString& title, const QString& artist, const QString& album,
                         const QString& genre, const QByteArray& png);
// Writes `bytes` to `path`, creating its folder. False when it cannot.
bool DemoWriteFile(const QString& path, const QByteArray& bytes);
