#pragma once

#include "text/VLFormat.h"

#include <QString>
#include <QStringList>
#include <functional>

// The program's log. A line of level L (0 error, 1 warning, 2 information) is written, with the
// level's prefix ("Error: %@", "Warning: %@", "%@"), only while the log type set by VLSetLogType is
// greater than L. Lines go to the system log (syslog, read by the journal) and to standard error.
// The log type starts at 0: nothing is written until someone raises it.
// Thread-safe: may be called from any thread.
void VLLog(int level, const QString& message);
void VLSetLogType(int type);
int VLLogType();

template<typename... Args> void VLLogf(int level, const QString& format, const Args&... args)
{
    if (VLLogType() > level)
        VLLog(level, VLFormat(format, args...));
}

// Writes one line to the system log as it stands, whatever the log type.
void VLSystemLog(const QString& line);

// The last lines written (at most 200), oldest first; what a feedback report quotes.
QStringList VLRecentLogLines();

// Receives every line written, after it went to the system log; for tests. Pass an empty function
// to remove it.
using VLLogSink = std::function<void(const QString& line)>;
void VLSetLogSink(VLLogSink sink);
