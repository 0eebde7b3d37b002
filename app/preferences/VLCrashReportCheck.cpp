/*
 * Turns the log left by an earlier run into one delayed question to the user. The check reads and
 * deletes the file, then schedules offer(), which passes the quoted lines to the callback if the
 * user agrees.
 */
#include "VLCrashReportCheck.h"

#include "VLPrefsController.h"
#include "alerts/VLAlerts.h"
#include "defaults/VLUserDefaults.h"
#include "log/VLLog.h"
#include "time/VLClock.h"
#include "time/VLTimer.h"

#include <QDateTime>
#include <QFile>
#include <QObject>

VLCrashReportCheck::VLCrashReportCheck(const VLPlatform& platform, ShowReport showReport,
                                       QString crashedLogPath)
    : mPlatform(platform), mShowReport(std::move(showReport)), mPath(std::move(crashedLogPath))
{
}

VLCrashReportCheck::~VLCrashReportCheck()
{
    // The delayed call captures this, so it must not fire after destruction.
    if (mOffer)
        mOffer->invalidate();
}

bool VLCrashReportCheck::checkForCrashReport()
{
    try {
        mPlatform.defaults.setObject(VLFeedbackLastCrashCheckKey, QDateTime::currentDateTimeUtc());
    } catch (const std::exception& e) {
        // A failed settings write is only logged, and the check goes on.
        VLLogf(1, QStringLiteral("Cannot write the settings: %@"), e.what());
    }
    QFile file(mPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    // Offered once, whatever the user answers.
    QFile::remove(mPath);
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Keeps the end of the log: of 450 non-empty lines, the last 200 remain.
    if (lines.size() > kQuotedLines)
        lines = lines.mid(lines.size() - kQuotedLines);
    // The lines are copied into the callback because the local list is gone when it runs.
    mOffer = mPlatform.clock.performAfterDelay(1.0, [this, lines] { offer(lines); });
    return true;
}

void VLCrashReportCheck::offer(const QStringList& lines)
{
    mOffer.reset();
    VLAlertRequest request;
    request.style = VLAlertRequest::Style::Informational;
    request.title = QObject::tr("Vellicor quit unexpectedly");
    request.text = QObject::tr("Vellicor did not quit normally the last time it ran. Would you "
                               "like to send a report? You will see it, with the log of that "
                               "run, before anything is sent.");
    request.buttons = {QObject::tr("Send Report..."), QObject::tr("Don't Send")};
    // Button 0 is the first in the list, "Send Report...".
    if (mPlatform.alerts.runAlert(request).button == 0)
        mShowReport(lines);
}
