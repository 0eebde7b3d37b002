#pragma once

class VLNotificationCenter;
class VLUserDefaults;
class VLRemoteControllerDelegate;

// The infrared remote. Listens from the start unless "ListenToRemoteInFullscreenOnly" is on;
// "startListening" and "stopListening" on the program's centre switch it. No remote receiver is
// driven yet, so no button ever arrives. Main thread only.
class VLRemoteController
{
public:
    VLRemoteController(VLRemoteControllerDelegate& delegate, VLNotificationCenter& center,
                       const VLUserDefaults& defaults);
    ~VLRemoteController();
    VLRemoteController(const VLRemoteController&) = delete;
    VLRemoteController& operator=(const VLRemoteController&) = delete;

    bool isListening() const { return mListening; }

private:
    VLRemoteControllerDelegate& mDelegate;
    VLNotificationCenter& mCenter;
    bool mListening;
};
