#pragma once

#include "VLLayer.h"

#include <functional>

class MenuBody;
class MenuContent;
class MenuSelection;
class VLClock;
class VLTimer;

// The root layer of the track overlay: black at 0.8 over the cover, the body and the content
// filling it, and the highlight behind the selected row, which glides to a new row and glows
// when flashed (animations on the clock). `changed` is called whenever it must be redrawn.
// Main thread only.
class MenuPage : public VLLayer
{
public:
    explicit MenuPage(VLClock& clock);
    ~MenuPage() override;

    std::function<void()> changed;

    // The layer that receives the scroller (the content, not the body).
    VLLayer* body() const;
    MenuBody* bodyLayer() const { return _body; }
    MenuSelection* highlight() const
    {
        return mHighlightInBody ? mHighlightInBody : _highlight.get();
    }
    bool highlightShown() const;
    VLLayer* selection() const { return _selection; }
    // A new selected cell (or none): the highlight moves to it.
    void setSelection(VLLayer* cell);
    void updateSelection();
    // The highlight glows up and down once (0.5 seconds each way).
    void flashSelection();
    void animationDidStop(bool finished);

    void layoutSublayers() override;

    static constexpr double kMoveDuration = 0.25;
    static constexpr double kFlashDuration = 0.5;

private:
    void animate(double duration, std::function<void(double progress)> step,
                 std::function<void()> done, std::shared_ptr<VLTimer>& timer);

    VLClock& mClock;
    MenuBody* _body;
    MenuContent* _content;
    std::unique_ptr<MenuSelection> _highlight; // held here while it is out of the body
    MenuSelection* mHighlightInBody = nullptr;
    VLLayer* _selection = nullptr;
    std::shared_ptr<VLTimer> mMove;
    std::shared_ptr<VLTimer> mFlash;
};
