#pragma once

#include <QString>

class VLAlerts;
class VLCommandLine;
class VLPlayerApplication;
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

// The library file named at start: `--library FILE`, else the "iTunesLibraryPath" of the
// argument domain (`-iTunesLibraryPath FILE`); empty when neither is given.
QString VLLibraryArgument(const VLCommandLine& commandLine, const VLUserDefaults& defaults);

// Makes the player take the library file named at start as its library (launching it with that
// library). When it cannot, says why on the standard error and in the log and returns false; the
// player is then left as it was, to launch with its own library.
bool VLOpenLibraryAtLaunch(VLPlayerApplication& player, const QString& path);

// The process entry over the command line of VLCommandLine. Exit status: the main loop's; 0
// after --help and --version; 2 for a command line it cannot take; 1 without a graphical
// session; -1 on an unsupported system.
// SIGTERM and SIGINT end the program cleanly (the application terminates with status 0).
int VLMain(int argc, char** argv);
