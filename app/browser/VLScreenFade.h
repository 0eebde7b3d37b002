#pragma once

#include <memory>
#include <vector>

class QWidget;
class VLClock;

// The fade of every screen to black and back around the switch to and from full screen: black
// windows over all screens whose opacity moves in 20 marks over 0.5 seconds, run blocking on the
// main thread. Holding the object is holding the fade; it ends (the windows go) when it goes.
// Main thread only.
class VLScreenFade
{
public:
    explicit VLScreenFade(VLClock& clock);
    ~VLScreenFade();
    VLScreenFade(const VLScreenFade&) = delete;
    VLScreenFade& operator=(const VLScreenFade&) = delete;

    static constexpr double kDuration = 0.5;
    static constexpr int kMarks = 20;

    void toBlack() { run(true); }
    void fromBlack() { run(false); }

private:
    void run(bool toBlack);

    VLClock& mClock;
    std::vector<std::unique_ptr<QWidget>> mCovers;
};
