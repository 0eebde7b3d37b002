/*
 * Builds a gst-launch-1.0 command line as a chain of elements, test tone, converter, optional
 * tags, encoder and file sink, and runs it as a child process, waiting until it is done. Nothing
 * is kept between calls.
 */
#include "VLToneFiles.h"

#include <QProcess>
#include <cmath>

namespace VLToneFiles
{

// The length is a count of buffers of 4410 samples: 0.5 s becomes 5 buffers, 22050 samples. The
// arguments go to the program as a list without a shell, so only gst-launch-1.0's own quoting
// applies to `tags`.
bool write(const QString& path, Format format, double seconds, const QString& tags)
{
    // Buffers of a tenth of a second at 44.1 kHz.
    QStringList pipeline{QStringLiteral("-q"),
                         QStringLiteral("audiotestsrc"),
                         QStringLiteral("num-buffers=%1").arg(std::lround(seconds * 10)),
                         QStringLiteral("samplesperbuffer=4410"),
                         QStringLiteral("!"),
                         QStringLiteral("audioconvert"),
                         QStringLiteral("!")};
    if (!tags.isEmpty())
        pipeline << QStringLiteral("taginject") << QStringLiteral("tags=") + tags
                 << QStringLiteral("!");
    switch (format) {
    case Format::Wav:
        pipeline << QStringLiteral("wavenc");
        break;
    case Format::Flac:
        pipeline << QStringLiteral("flacenc");
        break;
    case Format::Ogg:
        pipeline << QStringLiteral("vorbisenc") << QStringLiteral("!") << QStringLiteral("oggmux");
        break;
    case Format::Mp3:
        pipeline << QStringLiteral("lamemp3enc") << QStringLiteral("!")
                 << QStringLiteral("id3v2mux");
        break;
    }
    pipeline << QStringLiteral("!") << QStringLiteral("filesink")
             << QStringLiteral("location=") + path;
    QProcess process;
    process.start(QStringLiteral("gst-launch-1.0"), pipeline);
    // False also when the program cannot be started, runs longer than 30 seconds or crashes; the
    // exit code counts only after a normal exit.
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace VLToneFiles
