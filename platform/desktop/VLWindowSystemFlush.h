#pragma once

// Sends what the program has drawn and changed (window contents, opacity) to the window system
// now, without handling any event. For the steps of a blocking fade; unlike
// QGuiApplication::sync(), which runs the event loop and with it timers, signals and input inside
// its caller. On X11 a flush of Qt's connection; does nothing on other window systems. Main
// thread only.
void VLFlushWindowSystem();
