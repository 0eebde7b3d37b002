/*
 * Looks through /proc for a launcher process of this user and kills the first it finds, leaving
 * this process out.
 */
#include "VLKillDaemon.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

bool KillDaemon()
{
    std::vector<long> pids;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const long pid = name.toLong(&number);
        if (number && pid != long(getpid()))
            pids.push_back(pid);
    }
    // The folder listing sorts names as text, with "1000" before "999"; this puts the ids in
    // numeric order.
    std::sort(pids.begin(), pids.end());
    for (const long pid : pids) {
        const QString dir = QStringLiteral("/proc/%1").arg(pid);
        struct stat info {
        };
        if (stat(QFile::encodeName(dir).constData(), &info) != 0 || info.st_uid != getuid())
            continue;
        QString exe = QFileInfo(dir + QStringLiteral("/exe")).symLinkTarget();
        // Linux adds this suffix to the link's target once the running program's file has been
        // deleted.
        exe.remove(QStringLiteral(" (deleted)"));
        if (QFileInfo(exe).fileName() != VLLauncherProgramName)
            continue;
        return ::kill(pid_t(pid), SIGKILL) == 0;
    }
    return false;
}
