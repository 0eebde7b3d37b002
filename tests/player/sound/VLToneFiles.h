#pragma once

#include <QString>
#include <QStringList>

// Short tone files made with GStreamer's own tools (gst-launch-1.0), tagged as given.
namespace VLToneFiles
{

enum class Format { Wav, Flac, Ogg, Mp3 };

// Writes `seconds` of a 440 Hz tone to `path` (tenths of a second are honoured); `tags` in
// GStreamer's form ("title=Tone,artist=Tester", a value with spaces quoted for gst-launch-1.0:
// "\"title=\\\"Two Words\\\"\""), empty for none. False when it failed.
bool write(const QString& path, Format format, double seconds, const QString& tags = {});

} // namespace VLToneFiles
