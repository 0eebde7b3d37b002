#pragma once

#include "VLPlatform.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class VLTimer;

// The feedback reporter's look for a crash report of an earlier run: the log that a run which
// crashed or was killed left behind (VLRunLog's crashed log). When there is one, the user is
// asked once, when the program's windows are up, whether to send a report; "Send Report..." shows
// the feedback window quoting that run's log. Nothing is sent by the program itself.
// Main thread only.
class VLCrashReportCheck
{
public:
    // Shows the feedback window with the log of the run that ended abnormally.
    using ShowReport = std::function<void(const QStringList& crashedRunLog)>;

    VLCrashReportCheck(const VLPlatform& platform, ShowReport showReport, QString crashedLogPath);
    ~VLCrashReportCheck();
    VLCrashReportCheck(const VLCrashReportCheck&) = delete;
    VLCrashReportCheck& operator=(const VLCrashReportCheck&) = delete;

    // Takes the crashed log (read and removed), records the time of the check under
    // "FeedbackLastCrashCheck" and, when there was one, offers the report one second later.
    // Returns whether there was one.
    bool checkForCrashReport();

    // How many of the crashed run's last lines the report quotes at most.
    static constexpr int kQuotedLines = 200;

private:
    void offer(const QStringList& lines);

    VLPlatform mPlatform;
    ShowReport mShowReport;
    QString mPath;
    std::shared_ptr<VLTimer> mOffer;
};
