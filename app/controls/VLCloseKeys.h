#pragma once

class QWidget;

// Gives a window of its own (the preferences, the about box, the log) the keys that close a
// window: Escape and Ctrl+W. They are shortcuts of the window, so a control that takes the key
// for itself (a shortcut recorder while it records) keeps it. Main thread only.
void VLAddCloseKeys(QWidget* window);
