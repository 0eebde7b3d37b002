#pragma once

#include "VLDisplayWindow.h"

// The desktop art's text window: borderless and transparent at the desktop-picture level; it
// ignores the mouse unless the art is movable ("DeskArtMovable"). Main thread only.
class VLDesktopChildWindow : public VLDisplayWindow
{
    Q_OBJECT
public:
    VLDesktopChildWindow(const QRect& contentRect, bool movable);
};
