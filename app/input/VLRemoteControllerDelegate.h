#pragma once

#include <QString>

class VLImageFlowBrowser;

// What the remote controller asks of the main controller (which implements it). Main thread.
class VLRemoteControllerDelegate
{
public:
    virtual ~VLRemoteControllerDelegate() = default;
    // Runs a named command ("PlayPause", "NextTrack", ...).
    virtual void performHotkeyAction(const QString& command) = 0;
    // Plays the album selected in the cover-flow view.
    virtual void playSelectedAlbum() = 0;
    // The cover-flow view, which the remote steers in full screen; none while there is no view.
    virtual VLImageFlowBrowser* imageFlowBrowser() = 0;
    // The cover-flow view's full-screen overlay menu: whether it shows, and showing or hiding it.
    virtual bool imageFlowMenuIsVisible() = 0;
    virtual void imageFlowToggleMenu() = 0;
    // Enters or leaves full screen.
    virtual void imageFlowToggleFullScreen() = 0;
    // Hands the cover-flow view a key-down of `keyCode` (a virtual key code), as the keyboard
    // would.
    virtual void imageFlowKeyDown(int keyCode) = 0;
};
