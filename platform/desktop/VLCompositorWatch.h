#pragma once

#include <functional>
#include <memory>

class VLClock;
class VLTimer;

// Whether a compositing manager runs, which is what makes the clear parts of a translucent window
// see-through: on X11, whether the selection _NET_WM_CM_S<screen> of the display's screen has an
// owner. Other window systems (Wayland, the offscreen platform of the tests) composite, and the
// watch never changes its answer there. Main thread only.
class VLCompositorWatch
{
public:
    // On X11 asks again every kInterval seconds of `clock` and calls `changed` with the new
    // answer when a compositing manager has started or stopped. The clock outlives the watch.
    VLCompositorWatch(VLClock& clock, std::function<void(bool compositing)> changed);
    ~VLCompositorWatch();
    VLCompositorWatch(const VLCompositorWatch&) = delete;
    VLCompositorWatch& operator=(const VLCompositorWatch&) = delete;

    bool isCompositing() const { return mCompositing; }

    static constexpr double kInterval = 2.0;

private:
    void check();

    std::function<void(bool)> mChanged;
    std::shared_ptr<VLTimer> mTimer;
    bool mCompositing = true;
};
