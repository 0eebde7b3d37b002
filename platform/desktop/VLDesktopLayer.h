#pragma once

class QWidget;

// Puts a top-level window on the desktop layer: on X11 it is kept below all ordinary windows
// (_NET_WM_STATE_BELOW) but above the desktop picture and the desktop's own desktop-type window
// (which a window of the desktop type itself could end up under), shown on every workspace
// (_NET_WM_STATE_STICKY, _NET_WM_DESKTOP 0xFFFFFFFF) and left out of the task bar and the pager.
// Call before the window is first shown. Does nothing on other window systems (the window keeps
// Qt's stay-on-bottom hint). Main thread only.
void VLPlaceOnDesktopLayer(QWidget* window);
