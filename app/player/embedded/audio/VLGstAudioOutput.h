#pragma once

#include "VLAudioOutput.h"

#include <memory>

class VLMainThread;

// An audio output on a GStreamer playbin. Messages of the pipeline's bus and the gapless change
// to the next source happen on GStreamer's threads; they reach the listener on the main thread
// through `mainThread`. Main thread only.
class VLGstAudioOutput : public VLAudioOutput
{
public:
    // The desktop's sound output: PipeWire, PulseAudio or ALSA, whichever answers.
    static inline const QString kDesktopSink = QStringLiteral("autoaudiosink");

    // Plays into `sink`, a GStreamer launch description ("autoaudiosink", "fakesink sync=true").
    // Throws VLAudioError when GStreamer or its playbin is missing, the sink cannot be made or,
    // for the desktop sink, no audio device answers.
    VLGstAudioOutput(VLMainThread& mainThread, const QString& sink);
    ~VLGstAudioOutput() override;
    VLGstAudioOutput(const VLGstAudioOutput&) = delete;
    VLGstAudioOutput& operator=(const VLGstAudioOutput&) = delete;

    void setListener(VLAudioListener* listener) override;
    void play(const QUrl& source, bool paused) override;
    void setNext(const QUrl& source) override;
    void setPaused(bool paused) override;
    void stop() override;
    void seek(double seconds) override;
    std::optional<double> position() override;
    std::optional<double> duration() override;
    void setVolume(int volume, bool muted) override;

    struct Shared;

private:
    void leaveSource();

    std::shared_ptr<Shared> mShared;
};
