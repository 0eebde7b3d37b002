#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

// The XEmbed system tray of the freedesktop System Tray Protocol: the tray host owns the
// selection "_NET_SYSTEM_TRAY_S<n>" of X11 screen n and embeds the windows it is asked to dock.
// Main thread only; every call answers false where the program does not run on X11.
class VLXEmbedTray
{
public:
    // Whether a tray host owns the selection of the program's X11 screen now.
    static bool isAvailable();
    // Asks the tray host to embed `window`, a frameless top-level of the program that the host
    // then maps; the window's own events (mouse, paint) reach it as before. False without a host.
    static bool requestDock(QWidget* window);
    // Where the window server shows `window` on the screen now, asked of the server itself (an
    // embedded window's place is the host's doing); an empty rectangle off X11.
    static QRect frameOnScreen(const QWidget* window);
    // The panel at `point` on the screen: the frame of the topmost window there that is not the
    // program's own, when it is a strip along the screen (at most an eighth of the screen across);
    // an empty rectangle where an ordinary window or none is there, and off X11.
    static QRect panelFrameAt(const QPoint& point);
};
