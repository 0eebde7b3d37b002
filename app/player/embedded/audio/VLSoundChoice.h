#pragma once

#include <QString>

class VLEmbeddedPlayer;
class VLMainThread;
class VLUserDefaults;

// Whether the embedded player plays sound. Silent when `silent` (the command line's --silent)
// or the setting "SilentPlayback" is on; else through the GStreamer sink named by the setting
// "AudioSink" (the desktop's output when empty). When no sound can be made (no audio device, no
// GStreamer) the player stays silent: the answer is then the text that says so, logged once here
// for the caller to show; empty otherwise. Main thread, before the player plays.
QString VLChooseSound(VLEmbeddedPlayer& player, VLMainThread& mainThread,
                      const VLUserDefaults& defaults, bool silent);
