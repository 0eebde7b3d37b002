/*
 * Works on single threads by their Linux thread ids, finding the pool's threads by the names under
 * /proc/self/task.
 */
#include "VLThreadPriority.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>

void VLThreadPriority::setCurrentNice(int nice)
{
    setpriority(PRIO_PROCESS, id_t(gettid()), nice);
}

void VLThreadPriority::lowerPooledThreads(int nice)
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task) + QStringLiteral("/comm"));
        // A thread may end after the listing; its file then fails to open and it is passed over.
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "Thread (pooled)")
            continue;
        const id_t tid = task.toUInt();
        // -1 is a valid nice value as well as the error result, so only errno, cleared first,
        // tells them apart.
        errno = 0;
        const int current = getpriority(PRIO_PROCESS, tid);
        if (errno == 0 && current < nice)
            setpriority(PRIO_PROCESS, tid, nice);
    }
}
