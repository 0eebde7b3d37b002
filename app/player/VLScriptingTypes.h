#pragma once

// Enumerations of the media player's scripting interface.

// The player's state. VLPlayer counts every state other than Stopped and Paused as playing.
enum class VLPlayerState { Stopped, Playing, Paused, FastForwarding, Rewinding };

// A playlist's built-in kind; None for the user's own lists.
enum class VLPlaylistSpecialKind {
    None,
    Folder,
    Music,
    Movies,
    TVShows,
    Podcasts,
    Audiobooks,
    PurchasedMusic,
    PartyShuffle,
    Genius,
};

// A playlist's repeat mode.
enum class VLSongRepeat { Off, All, One };
