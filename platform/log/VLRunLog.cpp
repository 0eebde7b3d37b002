#include "VLRunLog.h"

#include "VLLog.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unistd.h>

namespace
{

// The log file of the run that keeps one, for the exit handler; main thread only.
std::string gRunningPath;

// exit() without a return from the program's main function (Qt's end when the display goes away
// with the session): the run ended, it did not crash.
void endAtExit()
{
    if (gRunningPath.empty())
        return;
    VLSetLogFile(QString());
    ::unlink(gRunningPath.c_str());
    gRunningPath.clear();
}

} // namespace

VLRunLog::VLRunLog(QString folder) : mFolder(std::move(folder)) {}

VLRunLog::~VLRunLog()
{
    end();
}

QString VLRunLog::standardFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Vellicor");
}

QString VLRunLog::crashedLogPath(const QString& folder)
{
    return folder + QStringLiteral("/crashed.log");
}

QString VLRunLog::runningLogPath() const
{
    return mFolder + QStringLiteral("/running.log");
}

bool VLRunLog::begin(const QString& firstLine)
{
    const QString running = runningLogPath();
    bool crashed = false;
    if (QFile::exists(running)) {
        const QString kept = crashedLogPath(mFolder);
        QFile::remove(kept);
        crashed = QFile::rename(running, kept);
        if (!crashed)
            QFile::remove(running);
    }
    // The log may quote paths and names: it is the user's alone.
    QFile file(running);
    const bool started = QDir().mkpath(mFolder) &&
                         file.open(QIODevice::WriteOnly | QIODevice::Truncate,
                                   QFile::ReadOwner | QFile::WriteOwner) &&
                         file.write(firstLine.toUtf8() + '\n') > 0;
    file.close();
    if (!started || !VLSetLogFile(running)) {
        VLSystemLog(QStringLiteral("Warning: cannot keep the log in %1").arg(running));
        return crashed;
    }
    mRunning = true;
    gRunningPath = QFile::encodeName(running).toStdString();
    static std::once_flag atExit;
    std::call_once(atExit, [] { std::atexit(endAtExit); });
    return crashed;
}

void VLRunLog::end()
{
    if (!mRunning)
        return;
    mRunning = false;
    gRunningPath.clear();
    VLSetLogFile(QString());
    QFile::remove(runningLogPath());
}
