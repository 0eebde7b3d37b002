#pragma once

#include "VLDisplayWindow.h"

#include <memory>

class QLabel;
class QPushButton;
class VLClock;
class VLFloaterDelegate;
class VLLevelIndicatorGray;
class VLTimer;
class VLUserDefaults;

// The floater: a small translucent window in the top-right corner with the cover, the track
// name, artist and album and the rating. Borderless, above ordinary windows, on every desktop,
// never key. Locked (click-through) unless unlocked for dragging; its position is kept under the
// frame name "Floater". Created hidden at alpha 0. Main thread only; fades block it for 0.25 s.
class VLFloaterWindow : public VLDisplayWindow
{
    Q_OBJECT
public:
    // `clock` drives the hide timer and the fades, `defaults` keeps the position; both outlive
    // the window.
    VLFloaterWindow(const QRect& contentRect, VLClock& clock, VLUserDefaults& defaults);
    ~VLFloaterWindow() override;

    static constexpr double kHideDelay = 6.0;

    // Outlets, connected by the interface builder (not owned).
    VLFloaterDelegate* mainController = nullptr;
    QPushButton* button = nullptr;
    QWidget* shadowView = nullptr;
    VLLevelIndicatorGray* ratingIndicator = nullptr;
    QLabel* cover = nullptr;
    QLabel* tf1 = nullptr;
    QLabel* tf2 = nullptr;
    QLabel* tf3 = nullptr;

    // Styles the button: white centred title, never takes the focus.
    void awakeFromNib();

    // Fades the floater in if it is hidden and cancels a pending hide. With a non-null `sender`
    // it hides itself 6 seconds later; with null it stays until told otherwise.
    void orderBack(const QObject* sender);
    // Fades out (blocking) and hides.
    void orderOut();
    // The hide timer's action: orderOut, then drops the timer.
    void hideBezel();
    // The fade's callback: alpha 1 - p while fading out, p while fading in.
    void animationDidReachProgressMark(double progress);

    // Unlocks: shows the drag hint and the lock button, accepts the mouse, stays up.
    void makeMovable();
    // Locks again: click-through, fades out, keeps the position and asks the main controller to
    // refill the floater.
    void lockPosition();
    bool isLocked() const { return ignoresMouseEvents(); }

    int fadeDirection() const { return mFadeDir; }
    // The pending hide timer, or null.
    const std::shared_ptr<VLTimer>& hideTimer() const { return timer; }

protected:
    // While unlocked: a dashed outline on a dark panel marks the area that drags the window.
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void saveFrame();

    VLClock& mClock;
    VLUserDefaults& mDefaults;
    int mFadeDir = 0;
    std::shared_ptr<VLTimer> timer;
    QPoint mDragOffset;
    bool mDragging = false;
};
