#pragma once

// What the player bridge tells its owner (the main controller). Main thread.
class VLPlayerDelegate
{
public:
    virtual ~VLPlayerDelegate() = default;

    // The media player quit: stop the position timer.
    virtual void invalidateNowPlayingTimer() = 0;
    // The media player quit and "QuitWhenITunesQuits" is on: end the program.
    virtual void terminateApplication() = 0;
};
