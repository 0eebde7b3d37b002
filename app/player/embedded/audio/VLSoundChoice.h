#pragma once

class VLEmbeddedPlayer;
class VLMainThread;
class VLUserDefaults;

// Whether the embedded player plays sound. Silent when `silent` (the command line's --silent)
// or the setting "SilentPlayback" is on; else through the GStreamer sink named by the setting
// "AudioSink" (the desktop's output when empty), opened when the player first plays. When no sound
// can be made then (no audio device, no GStreamer) the player plays silently: that is logged once
// and told through the player's notice handler. Main thread, before the player plays.
void VLChooseSound(VLEmbeddedPlayer& player, VLMainThread& mainThread,
                   const VLUserDefaults& defaults, bool silent);
