#pragma once

#include <functional>
#include <memory>

class VLClock;
class VLTimer;

// The cover-flow row's state: how many albums it shows, which one is selected and where the
// glide towards it stands (the scroll position, in covers). The glide runs on the clock at 60
// frames a second; each frame calls `frame`, and `rest` is called once when the position reaches
// the selection. Main thread only.
class VLImageFlowState
{
public:
    VLImageFlowState(VLClock& clock, std::function<void()> frame, std::function<void()> rest);
    ~VLImageFlowState();
    VLImageFlowState(const VLImageFlowState&) = delete;
    VLImageFlowState& operator=(const VLImageFlowState&) = delete;

    int count() const { return mCount; }
    // A new number of albums: the selection and the position stay within it.
    void setCount(int count);
    int selectedIndex() const { return mSelected; }
    // Selects `index` and starts the glide; false (nothing changes) outside 0 .. count - 1.
    bool select(int index);
    // The albums changed around the selection, which is now at `index`: the selection and the
    // position move by the same distance, so the row shows what it showed and nothing glides.
    // `sameAlbum` false counts as a change of selection. False outside 0 .. count - 1.
    bool shiftTo(int index, bool sameAlbum);
    // The position drawn now, within 0 .. count - 1.
    double position() const { return mPosition; }
    bool isAnimating() const;
    // How many times the selection changed: a change between two reads means another album was
    // selected meanwhile (an album selected twice in a row counts once).
    unsigned long long selectionSerial() const { return mSerial; }

    static constexpr double kFrameInterval = 1.0 / 60.0;

private:
    void step();

    VLClock& mClock;
    std::function<void()> mFrame;
    std::function<void()> mRest;
    std::shared_ptr<VLTimer> mAnimation;
    int mCount = 0;
    int mSelected = 0;
    double mPosition = 0;
    unsigned long long mSerial = 0;
};
