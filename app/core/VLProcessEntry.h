#pragma once

#include <QStringList>

class VLAlerts;
class VLPlayerApplication;
class VLUserDefaults;

// The oldest system the program runs on: 10.5.0.
inline constexpr int kVLMinimumSystemVersion = 0x1050;

// The system-version gate: below 10.5 a warning alert titled "Sorry..." says "Vellicor requires
// Mac OS X 10.5 or later." and the answer is false (the process then exits with -1).
bool VLCheckSystemVersion(int systemVersion, VLAlerts& alerts);

// The argument domain with "AppleScrollBarVariant" set to "Single" for this run.
void VLForceSingleArrowScrollBars(VLUserDefaults& defaults);

// The file arguments of a command line: everything after the program that is neither a
// `-Key value` pair of the argument domain nor one of the program's own `--` options.
QStringList VLFileArguments(const QStringList& arguments);

// The library file named at start: `--library FILE`, else the "iTunesLibraryPath" of the
// argument domain (`-iTunesLibraryPath FILE`); empty when neither is given.
QString VLLibraryArgument(const QStringList& arguments, const VLUserDefaults& defaults);

// Makes the player take the library file named at start as its library (launching it with that
// library). When it cannot, says why on the standard error and in the log and returns false; the
// player is then left as it was, to launch with its own library.
bool VLOpenLibraryAtLaunch(VLPlayerApplication& player, const QString& path);

// The process entry. Exit status: the main loop's, or -1 on an unsupported system.
//   --check-library FILE   loads FILE as the program does, prints a summary and exits (no window)
//   --library FILE         the embedded player takes FILE as its library (a copy of it)
//   --play                 the embedded player starts playing its library at start
// SIGTERM and SIGINT end the program cleanly (the application terminates with status 0).
int VLMain(int argc, char** argv);
