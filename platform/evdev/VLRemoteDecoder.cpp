/*
 * Turns the raw key events of one receiver into button presses and releases, telling a tap from a
 * hold. handleEvent() maps the key to a button and drives hold() and release(); the hold timer
 * calls hold() as well. mKey, mButton and mHeld describe the single key that is down. Nothing is
 * reported when a key goes down, because only the timer, an autorepeat or the release decides
 * which code it gets.
 */
#include "VLRemoteDecoder.h"

#include "VLRemoteSource.h"
#include "time/VLClock.h"
#include "time/VLTimer.h"

#include <linux/input-event-codes.h>

VLRemoteDecoder::VLRemoteDecoder(VLClock& clock, Emit sink) : mClock(clock), mEmit(std::move(sink))
{
}

VLRemoteDecoder::~VLRemoteDecoder()
{
    // The timer's callback captures this, so it must not fire once the decoder is gone.
    if (mHoldTimer)
        mHoldTimer->invalidate();
}

int VLRemoteDecoder::buttonForKey(unsigned key)
{
    using namespace VLRemoteButton;
    switch (key) {
    case KEY_VOLUMEUP:
    case KEY_UP:
        return Up;
    case KEY_VOLUMEDOWN:
    case KEY_DOWN:
        return Down;
    case KEY_PREVIOUSSONG:
    case KEY_BACK:
    case KEY_REWIND:
    case KEY_LEFT:
        return Left;
    case KEY_NEXTSONG:
    case KEY_FORWARD:
    case KEY_FASTFORWARD:
    case KEY_RIGHT:
        return Right;
    case KEY_ENTER:
    case KEY_KPENTER:
    case KEY_OK:
    case KEY_SELECT:
        return Center;
    case KEY_MENU:
        return Menu;
    case KEY_PLAYPAUSE:
    case KEY_PLAY:
    case KEY_PAUSE:
        return PlayPause;
    default:
        return 0;
    }
}

void VLRemoteDecoder::handleEvent(unsigned type, unsigned code, int value)
{
    if (type != EV_KEY)
        return;
    const int button = buttonForKey(code);
    if (button == 0)
        return;
    // A second press event for the key already down matches no branch, so it does not restart the
    // hold delay.
    if (value == 1 && code != mKey) {
        release();
        mKey = code;
        mButton = button;
        mHeld = false;
        mHoldTimer = mClock.scheduledTimer(kHoldDelay, false, [this](VLTimer&) { hold(); });
    } else if (value == 2 && code == mKey) {
        hold();
    } else if (value == 0 && code == mKey) {
        release();
    }
}

void VLRemoteDecoder::hold()
{
    // The timer and every autorepeat lead here; mHeld lets only the first of them report the
    // press.
    if (mKey == 0 || mHeld)
        return;
    if (mHoldTimer)
        mHoldTimer->invalidate();
    mHeld = true;
    mEmit(mButton | VLRemoteButton::Held, true);
}

void VLRemoteDecoder::release()
{
    if (mKey == 0)
        return;
    if (mHoldTimer)
        mHoldTimer->invalidate();
    // Copied and cleared before emitting, so the decoder is already idle if the sink calls back
    // into it.
    const int button = mButton;
    const bool held = mHeld;
    mKey = 0;
    mButton = 0;
    mHeld = false;
    if (held) {
        mEmit(button | VLRemoteButton::Held, false);
    } else {
        // A tap on KEY_MENU gives 6 pressed and 6 released here; a hold gave 0x10006 pressed
        // earlier and gets its release above.
        mEmit(button, true);
        mEmit(button, false);
    }
}

void VLRemoteDecoder::reset()
{
    // A button never completed is dropped; a held one is released, which ends its repeat.
    if (!mHeld) {
        if (mHoldTimer)
            mHoldTimer->invalidate();
        mKey = 0;
        mButton = 0;
        return;
    }
    release();
}
