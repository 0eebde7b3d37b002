#pragma once

#include "desktop/VLCompositorWatch.h"

#include <QObject>
#include <QRegion>

class QImage;
class QWidget;
class VLClock;

// Cuts a translucent top-level window to what it draws while no compositing manager runs, so that
// the desktop shows around it where the window system would otherwise show its clear parts black
// (on X11 the window takes the shape with the Shape extension); a pixel counts as drawn from
// kDrawnAlpha on. With a compositor the window keeps its whole rectangle and its soft edges. The
// shape follows every repaint of the window and its children (one new shape a turn of the event
// loop) and a compositor that starts or stops. Owned by the window (its QObject parent).
// Main thread only.
class VLContentShape : public QObject
{
public:
    // `clock` paces the compositor watch and outlives the window.
    VLContentShape(QWidget* window, VLClock& clock);

    // The parts of `image` that are drawn: its pixels of at least kDrawnAlpha.
    static QRegion drawnRegion(const QImage& image);

    static constexpr int kDrawnAlpha = 48;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* object);
    void scheduleUpdate();
    void updateShape();

    QWidget* mWindow;
    VLCompositorWatch mCompositor;
    bool mScheduled = false;
    bool mRendering = false;
};
