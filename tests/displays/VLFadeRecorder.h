#pragma once

#include "displays/VLDisplayWindow.h"
#include "time/VLManualClock.h"

#include <vector>

// A manual clock that notes a window's alpha each time a fade blocks, that is once per
// progress mark, right after the window has set it.
class VLFadeRecorder : public VLManualClock
{
public:
    const VLDisplayWindow* window = nullptr;
    std::vector<double> alphas;

    void blockFor(double seconds) override
    {
        if (window)
            alphas.push_back(window->alphaValue());
        VLManualClock::blockFor(seconds);
    }

    // The alphas a fade sets at its 20 marks: p for a fade-in, 1 - p for a fade-out.
    static std::vector<double> marks(bool fadingOut)
    {
        std::vector<double> expected;
        for (int i = 0; i < 20; ++i)
            expected.push_back(fadingOut ? 1.0 - i / 20.0 : i / 20.0);
        return expected;
    }
};
