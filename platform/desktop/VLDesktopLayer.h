#pragma once

class QWidget;

// Puts a top-level window on the desktop layer: on X11 it becomes a window of type
// _NET_WM_WINDOW_TYPE_DESKTOP kept below all other windows (_NET_WM_STATE_BELOW) and left out
// of the task bar and the pager. Call once the native window exists and before it is first
// shown. Does nothing on other window systems (the window keeps Qt's stay-on-bottom hint).
// Main thread only.
void VLPlaceOnDesktopLayer(QWidget* window);
