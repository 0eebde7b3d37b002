#pragma once

#include <QString>

class VLAlerts;
class VLUserDefaults;

// The oldest system the program runs on: 10.5.0.
inline constexpr int kVLMinimumSystemVersion = 0x1050;

// The system-version gate: below 10.5 a warning alert titled "Sorry..." says "Vellicor requires
// Mac OS X 10.5 or later." and the answer is false (the process then exits with -1).
bool VLCheckSystemVersion(int systemVersion, VLAlerts& alerts);

// The argument domain with "AppleScrollBarVariant" set to "Single" for this run.
void VLForceSingleArrowScrollBars(VLUserDefaults& defaults);

// Whether Qt can reach a display: DISPLAY or WAYLAND_DISPLAY is set, or QT_QPA_PLATFORM names a
// platform that needs none (offscreen).
bool VLHasGraphicalSession();

// The process entry over the command line of VLCommandLine. Exit status: the main loop's; 0
// after --help and --version; 2 for a command line it cannot take; 1 without a graphical
// session; -1 on an unsupported system.
// SIGTERM and SIGINT end the program cleanly (the application terminates with status 0).
int VLMain(int argc, char** argv);
