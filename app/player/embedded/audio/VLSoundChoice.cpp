#include "VLSoundChoice.h"

#include "VLAudioError.h"
#include "VLGstAudioOutput.h"
#include "defaults/VLUserDefaults.h"
#include "log/VLLog.h"
#include "player/embedded/VLEmbeddedPlayer.h"
#include "text/VLLocalized.h"

QString VLChooseSound(VLEmbeddedPlayer& player, VLMainThread& mainThread,
                      const VLUserDefaults& defaults, bool silent)
{
    if (silent || defaults.boolForKey(QStringLiteral("SilentPlayback"))) {
        player.setAudioOutput(nullptr);
        return {};
    }
    QString sink = defaults.stringForKey(QStringLiteral("AudioSink"));
    if (sink.isEmpty())
        sink = VLGstAudioOutput::kDesktopSink;
    try {
        player.setAudioOutput(std::make_unique<VLGstAudioOutput>(mainThread, sink));
        return {};
    } catch (const VLAudioError& error) {
        player.setAudioOutput(nullptr);
        const QString text = VLLocalized("No sound: %1. The player plays silently.")
                                 .arg(QString::fromUtf8(error.what()));
        VLSystemLog(VLFormat(QStringLiteral("Warning: %@"), text));
        return text;
    }
}
