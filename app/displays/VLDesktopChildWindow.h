#pragma once

#include "VLDisplayWindow.h"

#include <QPoint>

class VLSkewedImageView;

// The desktop art's text window: borderless and transparent at the desktop-picture level, on the
// desktop layer with the art; it ignores the mouse unless the art is movable ("DeskArtMovable",
// read once when it is made), and then dragging it drags the art. Created hidden at alpha 0.
// Main thread only.
class VLDesktopChildWindow : public VLDisplayWindow
{
    Q_OBJECT
public:
    VLDesktopChildWindow(const QRect& contentRect, bool movable);

    // Outlet: the art view its drags go to (not owned).
    VLSkewedImageView* artView = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
