#pragma once

class QWidget;

// Keeps `window` out of the task bar and the window switcher (the desktop's pagers) when
// `shown` is false, through the window manager's _NET_WM_STATE hints on X11. Call before the
// window is first shown; on other platforms it does nothing. Main thread only.
void VLSetShownInTaskBar(QWidget* window, bool shown);
