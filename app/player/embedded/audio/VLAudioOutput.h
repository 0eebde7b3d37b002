#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

// Told what happens to the sound an audio output plays. Main thread, never from inside a call
// to the output; an event of a source the output has since left is not reported.
class VLAudioListener
{
public:
    virtual ~VLAudioListener() = default;
    // The source played to its end and no next source took over.
    virtual void audioDidFinish() = 0;
    // The next source given with setNext took over without a gap.
    virtual void audioDidAdvance() = 0;
    // The source cannot be played (gone, undecodable, unreachable); `reason` is for the log.
    virtual void audioDidFail(const QString& reason) = 0;
    // The source announced a title in its tags (what a stream plays now).
    virtual void audioTitleChanged(const QString& title) = 0;
};

// Plays one source at a time on the desktop's sound output. Main thread only.
class VLAudioOutput
{
public:
    virtual ~VLAudioOutput() = default;
    // Not owned; null to stop telling.
    virtual void setListener(VLAudioListener* listener) = 0;
    // Leaves the current source and starts `source` (a file or http URL) from its start, or
    // holds it at its start when `paused`. Failures arrive as audioDidFail.
    virtual void play(const QUrl& source, bool paused) = 0;
    // The source to continue with when the current one ends; an empty URL: none.
    virtual void setNext(const QUrl& source) = 0;
    virtual void setPaused(bool paused) = 0;
    virtual void stop() = 0;
    virtual void seek(double seconds) = 0;
    // Seconds into the current source; none while it is not known yet.
    virtual std::optional<double> position() = 0;
    virtual std::optional<double> duration() = 0;
    // `volume` 0-100.
    virtual void setVolume(int volume, bool muted) = 0;
};

// Makes the audio output when the player first needs it: the output, or none with what went wrong
// written into `failure`.
using VLAudioOutputMaker = std::function<std::unique_ptr<VLAudioOutput>(QString& failure)>;
