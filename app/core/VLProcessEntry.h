#pragma once

#include <QStringList>

class VLAlerts;
class VLUserDefaults;

// The oldest system the program runs on: 10.5.0.
inline constexpr int kVLMinimumSystemVersion = 0x1050;

// The system-version gate: below 10.5 a warning alert titled "Sorry..." says "Vellicor requires
// Mac OS X 10.5 or later." and the answer is false (the process then exits with -1).
bool VLCheckSystemVersion(int systemVersion, VLAlerts& alerts);

// The argument domain with "AppleScrollBarVariant" set to "Single" for this run.
void VLForceSingleArrowScrollBars(VLUserDefaults& defaults);

// The file arguments of a command line: everything after the program that is neither a
// `-Key value` pair of the argument domain nor one of the program's own `--` options (with the
// paths that follow --add).
QStringList VLFileArguments(const QStringList& arguments);

// The paths after --add, up to the next option.
QStringList VLAddArguments(const QStringList& arguments);

// The process entry. Exit status: the main loop's, or -1 on an unsupported system.
//   --check-library FILE   loads FILE as the program does, prints a summary and exits (no window)
//   --play                 the embedded player starts playing its library at start
//   --silent               the embedded player plays without sound, on the clock
//   --add PATH...          adds files and folders to the embedded player's library
// SIGTERM and SIGINT end the program cleanly (the application terminates with status 0).
int VLMain(int argc, char** argv);
