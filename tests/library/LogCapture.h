#pragma once

#include "log/VLLog.h"

#include <QStringList>
#include <mutex>

// Collects the log lines written while it exists (any thread).
class LogCapture
{
public:
    LogCapture()
    {
        VLSetLogSink([this](const QString& line) {
            std::lock_guard lock(mMutex);
            mLines << line;
        });
    }
    ~LogCapture() { VLSetLogSink({}); }

    QStringList lines() const
    {
        std::lock_guard lock(mMutex);
        return mLines;
    }

private:
    mutable std::mutex mMutex;
    QStringList mLines;
};
