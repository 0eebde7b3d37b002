#pragma once

class VLPlayerApplication;

// Brings the media player's windows to the front, or hides them when `frontmost` (the player is
// in front already). Does nothing while the player is not running or when it refuses. Main thread.
void ShowHideiTunes(VLPlayerApplication& iTunes, bool frontmost);
