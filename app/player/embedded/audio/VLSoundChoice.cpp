/*
 * Settles at once whether the player is silent, but for sound only registers a maker, so no
 * GStreamer output is created until the player calls it.
 */
#include "VLSoundChoice.h"

#include "VLAudioError.h"
#include "VLGstAudioOutput.h"
#include "defaults/VLUserDefaults.h"
#include "log/VLLog.h"
#include "player/embedded/VLEmbeddedPlayer.h"
#include "text/VLLocalized.h"

void VLChooseSound(VLEmbeddedPlayer& player, VLMainThread& mainThread,
                   const VLUserDefaults& defaults, bool silent)
{
    if (silent || defaults.boolForKey(QStringLiteral("SilentPlayback"))) {
        player.setAudioOutput(nullptr);
        return;
    }
    QString sink = defaults.stringForKey(QStringLiteral("AudioSink"));
    if (sink.isEmpty())
        sink = VLGstAudioOutput::kDesktopSink;
    // `sink` is copied because the maker outlives this call; `mainThread` is held by reference and
    // must live for as long as the maker can be called.
    player.setAudioOutputMaker(
        [&mainThread, sink](QString& failure) -> std::unique_ptr<VLAudioOutput> {
            try {
                return std::make_unique<VLGstAudioOutput>(mainThread, sink);
            } catch (const VLAudioError& error) {
                failure = VLLocalized("No sound: %1. The player plays silently.")
                              .arg(QString::fromUtf8(error.what()));
                VLSystemLog(VLFormat(QStringLiteral("Warning: %@"), failure));
                return nullptr;
            }
        });
}
