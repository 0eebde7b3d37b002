#pragma once

#include <QString>

// The launcher's program name: what KillDaemon looks for among the running processes.
inline const QString VLLauncherProgramName = QStringLiteral("vellicor-launcher");

// Force-quits the user's running launcher: the first process (in /proc order) of this user
// whose executable is named VLLauncherProgramName gets SIGKILL. True when one was found.
bool KillDaemon();
