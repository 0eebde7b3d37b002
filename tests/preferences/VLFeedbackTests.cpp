/*
 * Checks the feedback report from the text to the mail program. One test composes a report
 * directly and looks for what must stay and what must be gone; the others go through the window,
 * which fetches the log through a callback. Opening a URL only records it in the test workspace,
 * so the mail link can be taken apart and compared with the window's own report.
 */
#include "VLTestHome.h"
#include "preferences/VLFeedbackReport.h"
#include "preferences/VLFeedbackWindow.h"
#include "workspace/VLRecordingWorkspace.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace
{

TEST(VLFeedback, TheReportHoldsTheMessageVersionsAndLogButNothingPrivate)
{
    VLTestHome home;
    // Fixes the user name that has to disappear, both from the log and from the address in the
    // message.
    qputenv("USER", "marguerite");
    const QString homePath = QDir::homePath();
    // Ordinary lines are mixed with ones that carry secrets. The last one mentions a password
    // without giving one and must stay, so dropping every line with that word would fail the test.
    const QStringList log = {
        QStringLiteral("Playing \"Kalimba\" from \"Ninja Tuna\""),
        QStringLiteral("Library read from %1/.local/share/Vellicor/lib.xml").arg(homePath),
        QStringLiteral("Error: login failed for marguerite, password=hunter2"),
        QStringLiteral("handshake token: 0123abcd session key 9f9f9f"),
        QStringLiteral("No keyring (Secret Service): the password is kept for this run only"),
    };
    const QString report = VLFeedbackReport::compose(
        QStringLiteral("The cover flow stutters. Write to me at marguerite@example.org"),
        {QStringLiteral("1.0.0"), QStringLiteral("1.0.0")}, log);

    EXPECT_TRUE(report.contains(QStringLiteral("The cover flow stutters.")));
    EXPECT_TRUE(report.contains(QStringLiteral("Vellicor 1.0.0, Plaudex 1.0.0")));
    EXPECT_TRUE(report.contains(QStringLiteral("Qt ")));
    EXPECT_TRUE(report.contains(QStringLiteral("Playing \"Kalimba\" from \"Ninja Tuna\"")));
    EXPECT_TRUE(report.contains(QStringLiteral("~/.local/share/Vellicor/lib.xml")));
    EXPECT_TRUE(report.contains(QStringLiteral("No keyring (Secret Service)")));
    // The search ignores case. "example.org" occurs only in the message, so this also shows that
    // the user's own text is filtered and not just the log.
    for (const char* secret : {"marguerite", "hunter2", "0123abcd", "9f9f9f", "example.org"})
        EXPECT_FALSE(report.contains(QLatin1String(secret), Qt::CaseInsensitive)) << secret;
    // The home folder is shortened to "~", as the path expected above shows, so the rest of the
    // path stays useful.
    EXPECT_FALSE(report.contains(homePath));
}

TEST(VLFeedback, OpenInMailHandsTheWholeReportToTheMailProgram)
{
    VLTestHome home;
    VLRecordingWorkspace workspace;
    VLFeedbackWindow window(workspace, {QStringLiteral("1.0.0"), QStringLiteral("1.0.0")},
                            [] { return QStringList{QStringLiteral("a line & more")}; });
    window.messageField()->setPlainText(QStringLiteral("Hello?"));
    window.openInMail();

    ASSERT_EQ(workspace.openedURLs().size(), 1u);
    const QUrl url = workspace.openedURLs()[0];
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    // The link names no recipient; only the query carries content.
    EXPECT_TRUE(url.path().isEmpty());
    const QUrlQuery query(url);
    // The log line holds an '&', which separates items in a query. Left unencoded it would end the
    // body at "a line ", so comparing with the full report shows that it was encoded.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), window.report());
    EXPECT_TRUE(window.report().contains(QStringLiteral("a line & more")));
}

TEST(VLFeedback, ThePreviewQuotesTheLogAsItIsWhenTheWindowOpens)
{
    VLTestHome home;
    VLRecordingWorkspace workspace;
    QStringList log;
    // The callback captures log by reference, and the line is added only after the window is
    // built. A preview filled in the constructor would miss it.
    VLFeedbackWindow window(workspace, {QStringLiteral("1.0.0"), QStringLiteral("1.0.0")},
                            [&log] { return log; });
    log << QStringLiteral("Playing \"Kalimba\" from \"Ninja Tuna\"");
    window.show();
    const QPlainTextEdit* preview = nullptr;
    // The window is searched for its text fields, and the read-only one is taken as the preview.
    for (const QPlainTextEdit* edit : window.findChildren<QPlainTextEdit*>())
        if (edit->isReadOnly())
            preview = edit;
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->toPlainText().contains(QStringLiteral("Kalimba")))
        << preview->toPlainText().toStdString();
    EXPECT_FALSE(preview->toPlainText().contains(QStringLiteral("(none)")));
}

} // namespace
