// The receiver's key events, as recorded from a remote, decoded into buttons on the manual clock.
#include "evdev/VLRemoteDecoder.h"
#include "evdev/VLRemoteSource.h"
#include "time/VLManualClock.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

namespace
{

// One recorded event `at` seconds after the first, or a pause (type 0xffff) until `at`.
struct Step {
    // Counted from the start of the sequence, not from the previous step, so the steps must be in
    // ascending order; equal times are allowed.
    double at;
    unsigned type;
    unsigned code;
    // For key events the kernel uses 1 for a press, 0 for a release and 2 for autorepeat.
    int value;
};
// Lies outside the range of the kernel's event types, so no recorded event can be mistaken for a
// pause.
constexpr unsigned kWait = 0xffff;

struct Case {
    const char* name;
    std::vector<Step> events;
    QStringList buttons; // "code+" pressed, "code-" released, codes in hexadecimal
};

QString button(int code, bool pressed)
{
    return QString::number(code, 16) + (pressed ? QLatin1Char('+') : QLatin1Char('-'));
}

// Feeds a recording to a fresh decoder and returns the buttons it reported, in order. The clock
// and the list are declared before the decoder because it uses both and must be destroyed first.
QStringList play(const std::vector<Step>& events)
{
    VLManualClock clock;
    QStringList seen;
    VLRemoteDecoder decoder(clock, [&](int code, bool pressed) { seen << button(code, pressed); });
    const double start = clock.now();
    for (const Step& step : events) {
        // Advances by what is left until the step's time. Timers that fall due in between run
        // before the event is delivered, so a hold can begin between two events.
        clock.advance(start + step.at - clock.now());
        if (step.type != kWait)
            decoder.handleEvent(step.type, step.code, step.value);
    }
    return seen;
}

TEST(VLRemoteDecoderTest, RecordedSequences)
{
    // Button codes follow from the expected texts: KEY_NEXTSONG kept down gives 10004, the short
    // code 4 with the held bit 0x10000. Each press reported is followed by its release before the
    // next press.
    const std::vector<Case> cases = {
        {"a short press fires at the release",
         {{0, EV_MSC, MSC_SCAN, 0x1d},
          {0, EV_KEY, KEY_VOLUMEUP, 1},
          {0, EV_SYN, SYN_REPORT, 0},
          {0.12, EV_KEY, KEY_VOLUMEUP, 0},
          {0.12, EV_SYN, SYN_REPORT, 0}},
         {"1+", "1-"}},
        {"kept down past the hold delay: the held code, once, released with the key",
         {{0, EV_KEY, KEY_NEXTSONG, 1},
          {0.39, kWait, 0, 0},
          {0.4, kWait, 0, 0},
          {0.5, EV_KEY, KEY_NEXTSONG, 2},
          {0.6, EV_KEY, KEY_NEXTSONG, 2},
          {1.2, EV_KEY, KEY_NEXTSONG, 0},
          {2.0, kWait, 0, 0}},
         {"10004+", "10004-"}},
        {"the kernel's autorepeat before the hold delay makes it held at once",
         {{0, EV_KEY, KEY_MENU, 1},
          {0.25, EV_KEY, KEY_MENU, 2},
          {0.3, EV_KEY, KEY_MENU, 0},
          {1.0, kWait, 0, 0}},
         {"10006+", "10006-"}},
        {"two buttons overlapping: the second ends the first, the first's release is dropped",
         {{0, EV_KEY, KEY_PREVIOUSSONG, 1},
          {0.1, EV_KEY, KEY_VOLUMEDOWN, 1},
          {0.15, EV_KEY, KEY_PREVIOUSSONG, 0},
          {0.2, EV_KEY, KEY_VOLUMEDOWN, 0}},
         {"3+", "3-", "2+", "2-"}},
        {"a held button ended by a second press",
         {{0, EV_KEY, KEY_FORWARD, 1},
          {0.5, EV_KEY, KEY_ENTER, 1},
          {0.6, EV_KEY, KEY_ENTER, 0},
          {0.7, EV_KEY, KEY_FORWARD, 0}},
         {"10004+", "10004-", "5+", "5-"}},
        {"keys without a button and other event types are ignored",
         {{0, EV_KEY, KEY_A, 1},
          {0.1, EV_KEY, KEY_A, 0},
          {0.2, EV_REL, REL_X, 3},
          {0.3, EV_KEY, KEY_PLAYPAUSE, 1},
          {0.35, EV_KEY, KEY_PLAYPAUSE, 0}},
         {"7+", "7-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(play(c.events), c.buttons);
    }
}

// Resets the decoder twice, once after a hold has been reported and once while a press is still
// undecided.
TEST(VLRemoteDecoderTest, AReceiverGoingAwayReleasesAHeldButtonAndDropsAShortOne)
{
    VLManualClock clock;
    QStringList seen;
    VLRemoteDecoder decoder(clock, [&](int code, bool pressed) { seen << button(code, pressed); });
    decoder.handleEvent(EV_KEY, KEY_VOLUMEUP, 1);
    // Long enough for the hold to be reported as "10001+", so the reset has to send the matching
    // release.
    clock.advance(0.5);
    decoder.reset();
    decoder.handleEvent(EV_KEY, KEY_VOLUMEDOWN, 1);
    // Too short for a hold, so nothing has been reported yet and the reset may not report anything
    // either.
    clock.advance(0.1);
    decoder.reset();
    // Gives a hold timer left over from the second press time to fire; the unchanged list shows
    // that the reset cancelled it.
    clock.advance(1.0);
    EXPECT_EQ(seen, (QStringList{"10001+", "10001-"}));
}

} // namespace
