#include "VLLog.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <syslog.h>

namespace
{

std::atomic<int> gLogType{0};
std::mutex gSinkMutex;
VLLogSink gSink;
QStringList gRecent; // guarded by gSinkMutex
constexpr int kRecentLines = 200;

void openSystemLog()
{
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

void write(int priority, const QString& line)
{
    openSystemLog();
    const QByteArray utf8 = line.toUtf8();
    syslog(priority, "%s", utf8.constData());
    std::fprintf(stderr, "vellicor: %s\n", utf8.constData());
    std::lock_guard lock(gSinkMutex);
    gRecent.append(line);
    if (gRecent.size() > kRecentLines)
        gRecent.removeFirst();
    if (gSink)
        gSink(line);
}

} // namespace

void VLLog(int level, const QString& message)
{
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
