#pragma once

#include <functional>
#include <memory>

class VLClock;
class VLTimer;

// Turns the key events of a remote receiver (value 1 press, 2 autorepeat, 0 release, as in
// struct input_event) into remote buttons. A short press gives the button's code pressed and
// released when the key comes up; a key kept down for kHoldDelay, or autorepeating, gives the
// button's held code pressed at once and released when the key comes up. A second key going down
// ends the first one's button. Keys without a button are ignored. Main thread only.
class VLRemoteDecoder
{
public:
    using Emit = std::function<void(int code, bool pressed)>;
    static constexpr double kHoldDelay = 0.4;

    VLRemoteDecoder(VLClock& clock, Emit sink);
    ~VLRemoteDecoder();
    VLRemoteDecoder(const VLRemoteDecoder&) = delete;
    VLRemoteDecoder& operator=(const VLRemoteDecoder&) = delete;

    // One event of the receiver (input_event's type, code and value).
    void handleEvent(unsigned type, unsigned code, int value);
    // The receiver went away or stopped: a held button comes up; a button down but not yet held
    // is dropped.
    void reset();

    // The button of a Linux key code (KEY_VOLUMEUP, KEY_NEXTSONG, ...); 0 for none.
    static int buttonForKey(unsigned key);

private:
    void hold();
    void release();

    VLClock& mClock;
    Emit mEmit;
    unsigned mKey = 0; // the key down now; 0: none
    int mButton = 0;
    bool mHeld = false;
    std::shared_ptr<VLTimer> mHoldTimer;
};
