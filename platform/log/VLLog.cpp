/*
 * Filters messages by level, adds the prefix and sends the line to its destinations. VLLog and
 * VLSystemLog meet in write, which serves the system log and standard error first, then, under one
 * mutex, the log file, the list of recent lines and the sink. The log type is atomic and is read
 * without that mutex.
 */
#include "VLLog.h"

#include "VLRunLog.h"

#include <QFile>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <syslog.h>

namespace
{

std::atomic<int> gLogType{0};
std::mutex gSinkMutex;
VLLogSink gSink;
QStringList gRecent;        // guarded by gSinkMutex
std::FILE* gFile = nullptr; // guarded by gSinkMutex
QByteArray gFilePath;       // guarded by gSinkMutex
long gFileBytes = 0;        // guarded by gSinkMutex
constexpr int kRecentLines = 200;
constexpr long kFileLimit = 1 << 20;

void openSystemLog()
{
    // openlog keeps the pointer to the name it is given, so that text has to outlive the logging,
    // as a literal does.
    static std::once_flag once;
    std::call_once(once, [] { openlog("vellicor", LOG_PID, LOG_USER); });
}

int priorityFor(int level)
{
    switch (level) {
    case 0:
        return LOG_ERR;
    case 1:
        return LOG_WARNING;
    default:
        return LOG_INFO;
    }
}

// Called with gSinkMutex held.
void writeToFileLocked(const QByteArray& utf8)
{
    if (!gFile)
        return;
    // The 1 is the newline. With 1048570 bytes in the file, a line of 10 bytes would make 1048581,
    // over the limit of 1048576, so the file is started afresh.
    if (gFileBytes + utf8.size() + 1 > kFileLimit) {
        // A failed freopen has already closed the old stream, so the pointer is just dropped and
        // must not be closed again.
        if (std::FILE* file = std::freopen(gFilePath.constData(), "w", gFile); !file) {
            gFile = nullptr;
            return;
        }
        gFileBytes = 0;
        // Carries the recent lines over, so the emptied file still shows what led up to the new
        // line.
        for (const QString& recent : gRecent) {
            const QByteArray bytes = recent.toUtf8();
            std::fprintf(gFile, "%s\n", bytes.constData());
            gFileBytes += bytes.size() + 1;
        }
    }
    std::fprintf(gFile, "%s\n", utf8.constData());
    std::fflush(gFile);
    gFileBytes += utf8.size() + 1;
}

void write(int priority, const QString& line)
{
    openSystemLog();
    const QByteArray utf8 = line.toUtf8();
    // Passed as an argument, not as the format, so a percent sign in the line is printed as it
    // stands.
    syslog(priority, "%s", utf8.constData());
    std::fprintf(stderr, "vellicor: %s\n", utf8.constData());
    std::lock_guard lock(gSinkMutex);
    writeToFileLocked(utf8);
    // Has to follow the file write: a restart there copies gRecent, and would write this line
    // twice if it were already in the list.
    gRecent.append(line);
    if (gRecent.size() > kRecentLines)
        gRecent.removeFirst();
    // Runs with gSinkMutex held, so a sink must not write to the log or call VLRecentLogLines; the
    // mutex is not recursive.
    if (gSink)
        gSink(line);
}

} // namespace

void VLLog(int level, const QString& message)
{
    // Type 2 lets errors (0) and warnings (1) through and stops information (2).
    if (gLogType.load() <= level)
        return;
    static const char* const prefixes[] = {"Error: %@", "Warning: %@", "%@"};
    const char* prefix = prefixes[level < 0 ? 0 : (level > 2 ? 2 : level)];
    write(priorityFor(level), VLFormat(QString::fromLatin1(prefix), message));
}

void VLSetLogType(int type)
{
    gLogType.store(type);
}

int VLLogType()
{
    return gLogType.load();
}

void VLSystemLog(const QString& line)
{
    write(LOG_NOTICE, line);
}

// An open file is closed first. An empty path ends file logging and returns true; after a failed
// open there is no log file, the old one included.
bool VLSetLogFile(const QString& path)
{
    std::lock_guard lock(gSinkMutex);
    if (gFile)
        std::fclose(gFile);
    gFile = nullptr;
    gFilePath = QFile::encodeName(path);
    gFileBytes = 0;
    if (path.isEmpty())
        return true;
    gFile = std::fopen(gFilePath.constData(), "ae");
    if (!gFile)
        return false;
    // Moves to the end so that ftell gives the present size: text from earlier runs counts towards
    // the limit.
    std::fseek(gFile, 0, SEEK_END);
    gFileBytes = std::ftell(gFile);
    return true;
}

QStringList VLRecentLogLines()
{
    std::lock_guard lock(gSinkMutex);
    return gRecent;
}

void VLSetLogSink(VLLogSink sink)
{
    std::lock_guard lock(gSinkMutex);
    gSink = std::move(sink);
}
