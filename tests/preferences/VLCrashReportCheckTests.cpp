/*
 * Leaves a log where a crashed run would have left one, runs the check, and moves a test clock
 * forward to see when the alert comes up and what each answer leads to. The check takes the log
 * away at once but asks only a second later, so the tests look at both moments. The last test
 * passes a crashed log straight to the feedback window and reads the report before and after
 * closing it.
 */
#include "VLTestPlatform.h"
#include "log/VLRunLog.h"
#include "preferences/VLCrashReportCheck.h"
#include "preferences/VLFeedbackWindow.h"
#include "preferences/VLPrefsController.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>
#include <optional>

namespace
{

class VLCrashReportCheckTest : public ::testing::Test
{
protected:
    // The body runs after the members are built, so tp.defaults exists when the preferences are
    // initialized, and they are ready before any test body starts.
    VLCrashReportCheckTest() { VLPrefsController::initialize(tp.defaults, 0x1058); }

    // The lines are numbered so that a test can tell which part of the log was quoted. The file
    // closes on return, so everything is written before the check reads it.
    void leaveCrashedLog(int lines)
    {
        QDir().mkpath(VLRunLog::standardFolder());
        QFile file(VLRunLog::crashedLogPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 1; i <= lines; ++i)
            file.write(QStringLiteral("line %1\n").arg(i).toUtf8());
    }

    VLTestPlatform tp;
    // Empty means the callback never ran, which differs from a call with an empty log.
    std::optional<QStringList> shown;
    // Must stay below tp and shown: its initializer uses tp, and its callback writes to shown.
    VLCrashReportCheck check{tp.platform(), [this](const QStringList& log) { shown = log; },
                             VLRunLog::crashedLogPath()};
};

TEST_F(VLCrashReportCheckTest, TheCrashedRunIsOfferedOnceWhenTheWindowsAreUp)
{
    leaveCrashedLog(250);
    // The answer is queued beforehand because the alert appears while the clock advances. Index 0
    // is "Send Report...".
    tp.alerts.answerNextAlert({0, false});
    EXPECT_TRUE(check.checkForCrashReport());
    // The log is gone before the alert is even shown, which is why the second check further down
    // finds nothing to offer.
    EXPECT_FALSE(QFile::exists(VLRunLog::crashedLogPath()));
    tp.clock.advance(0.9);
    EXPECT_TRUE(tp.alerts.alertsShown().empty());
    tp.clock.advance(0.1);

    ASSERT_EQ(tp.alerts.alertsShown().size(), 1u);
    const VLAlertRequest& alert = tp.alerts.alertsShown()[0];
    EXPECT_EQ(alert.title, QStringLiteral("Vellicor quit unexpectedly"));
    EXPECT_EQ(alert.buttons,
              (QStringList{QStringLiteral("Send Report..."), QStringLiteral("Don't Send")}));
    ASSERT_TRUE(shown);
    // Only the end of the log is quoted: of 250 lines, 51 to 250 remain, which is 200.
    ASSERT_EQ(shown->size(), VLCrashReportCheck::kQuotedLines);
    EXPECT_EQ(shown->front(), QStringLiteral("line 51"));
    EXPECT_EQ(shown->back(), QStringLiteral("line 250"));

    EXPECT_FALSE(check.checkForCrashReport());
    tp.clock.advance(5);
    EXPECT_EQ(tp.alerts.alertsShown().size(), 1u);
}

TEST_F(VLCrashReportCheckTest, DontSendShowsNothing)
{
    leaveCrashedLog(3);
    // Index 1 is "Don't Send": the alert still appears, but the callback must not run.
    tp.alerts.answerNextAlert({1, false});
    EXPECT_TRUE(check.checkForCrashReport());
    tp.clock.advance(1);
    EXPECT_EQ(tp.alerts.alertsShown().size(), 1u);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(tp.workspace.openedURLs().empty());
}

TEST_F(VLCrashReportCheckTest, EveryCheckIsDatedAndACleanEarlierRunAsksNothing)
{
    // The second taken off leaves room for a stored date that has lost its fraction of a second.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    EXPECT_FALSE(check.checkForCrashReport());
    tp.clock.advance(5);
    EXPECT_TRUE(tp.alerts.alertsShown().empty());
    // The date is written even when there is no log and the check returns false.
    EXPECT_GE(tp.defaults.objectForKey(QStringLiteral("FeedbackLastCrashCheck")).toDateTime(),
              before);
}

TEST(VLFeedbackCrashReport, TheWindowQuotesTheCrashedRunUntilItIsClosed)
{
    VLTestPlatform tp;
    // The name is set before the report is composed, so that the report can recognize it inside
    // the quoted path and leave it out.
    qputenv("USER", "marguerite");
    VLFeedbackWindow window(tp.workspace, {QStringLiteral("1.0.0"), QStringLiteral("1.0.0")},
                            [] { return QStringList{QStringLiteral("a line of this run")}; });
    window.showCrashReport({QStringLiteral("Vellicor 1.0.0 started"),
                            QStringLiteral("Error: cannot read /home/marguerite/Music/a.mp3")});
    EXPECT_TRUE(window.isVisible());
    QString report = window.report();
    EXPECT_TRUE(report.contains(QStringLiteral("Vellicor 1.0.0 started")));
    EXPECT_TRUE(report.contains(QStringLiteral("Error: cannot read")));
    EXPECT_FALSE(report.contains(QStringLiteral("marguerite")));
    EXPECT_FALSE(report.contains(QStringLiteral("a line of this run")));

    // Closing drops the crashed log, and report() then takes its lines from the callback again. A
    // later report must not carry the old run along.
    window.close();
    report = window.report();
    EXPECT_TRUE(report.contains(QStringLiteral("a line of this run")));
    EXPECT_FALSE(report.contains(QStringLiteral("Vellicor 1.0.0 started")));
}

} // namespace
