#pragma once

#include <QString>

class QWidget;

// The window system of the program's windows: which one is chosen at start and what it allows.
// In a Wayland session the windows go through XWayland when it is there: the displays need
// positions and stacking (the desktop art below the windows, the bezel and the floater where the
// program puts them) that Wayland gives no ordinary window. A native Wayland run stays usable:
// the desktop places the displays, and they show and go without a fade.
namespace VLWindowSystem
{
// Whether the desktop session is a Wayland one (XDG_SESSION_TYPE "wayland", or WAYLAND_DISPLAY
// set), whatever platform the windows use.
bool isWaylandSession();
// The Qt platform the program asks for: "xcb" in a Wayland session with XWayland (DISPLAY set)
// when the user chose none (QT_QPA_PLATFORM unset); empty: Qt's own choice.
QString chosenPlatform();
// Whether the windows are native Wayland windows (Qt's wayland platform).
bool isNativeWayland();
// Whether the window system takes a window's opacity (all but native Wayland).
bool hasWindowOpacity();
// Sets the opacity of a top-level window where the window system takes it; elsewhere does
// nothing (and writes no line per call). Main thread only.
void setWindowOpacity(QWidget* window, double opacity);
// On native Wayland, writes once to the log which displays the desktop places itself and that
// they show without a fade; nothing elsewhere. Main thread only.
void logNativeWaylandLimits();
} // namespace VLWindowSystem
