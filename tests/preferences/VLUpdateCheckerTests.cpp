/*
 * Runs the update checker against a local HTTP server and compares the message and signals that
 * come out. A test writes the feed address into the defaults, the checker fetches it, and a signal
 * spy collects the result. The settings have to be in place before a check starts, so the tests
 * write them first. The scheduling test builds its own checkers, while the others share the one in
 * the fixture.
 */
#include "TestHttpServer.h"
#include "VLTestPlatform.h"
#include "preferences/VLPrefsController.h"
#include "preferences/VLUpdateChecker.h"

#include <QDateTime>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace
{

class VLUpdateCheckerTest : public ::testing::Test
{
protected:
    // The members are constructed before this body runs, so the checker already exists when the
    // preferences are initialized.
    VLUpdateCheckerTest() { VLPrefsController::initialize(tp.defaults, 0x1058); }

    // Replaces the default reply, so a later call changes what the same address returns from then
    // on.
    void serveFeed(const std::string& body)
    {
        server.setDefault("/feed.json", TestHttpServer::Reply{200, body});
        tp.defaults.setObject(VLUpdateFeedURLKey, QString::fromStdString(server.url("/feed.json")));
    }

    // Checks once and gives every message the check produced.
    QStringList check(VLUpdateChecker& checker)
    {
        // The spy must exist before checkNow(), because a check may finish inside that call.
        // wait() waits for a further signal, so calling it after the result had arrived would use
        // up the 15 seconds.
        QSignalSpy finished(&checker, &VLUpdateChecker::checkFinished);
        checker.checkNow();
        if (finished.isEmpty())
            finished.wait(15000);
        // Returning a list instead of one string lets the comparison with a single-element list
        // fail both when no message comes and when a check reports twice.
        QStringList messages;
        for (const QList<QVariant>& arguments : finished)
            messages << arguments.at(0).toString();
        return messages;
    }

    // Order matters here: the checker is built from tp.platform(), so tp must come first.
    // Destruction runs backwards, which ends the checker before the server and the platform.
    VLTestPlatform tp;
    TestHttpServer server;
    VLUpdateChecker checker{tp.platform(), QStringLiteral("1.0.0")};
};

TEST_F(VLUpdateCheckerTest, EachFeedGivesItsMessageAndOnlyANewerOneOffersTheRelease)
{
    struct Case {
        std::string feed;
        QString message;
    };
    // Against the installed 1.0.0, version 1.2.0 is newer, 1.0.0 is equal and 0.9 is older. The
    // remaining feeds are unreadable in different ways: no JSON, no url, a url that is not a web
    // address, and a version that is not a number.
    const Case cases[] = {
        {R"({"version": "1.2.0", "url": "https://example.org/vellicor/1.2.0"})",
         QStringLiteral("Vellicor 1.2.0 is available (you have 1.0.0).")},
        {R"({"version": "1.0.0", "url": "https://example.org/vellicor/1.0.0"})",
         QStringLiteral("Vellicor 1.0.0 is the newest version.")},
        {R"({"version": "0.9", "url": "https://example.org/old"})",
         QStringLiteral("Vellicor 1.0.0 is the newest version.")},
        {R"(<html>not a feed</html>)", QStringLiteral("The release feed could not be read.")},
        {R"({"version": "9.0"})", QStringLiteral("The release feed could not be read.")},
        {R"({"version": "9.0", "url": "file:///etc/passwd"})",
         QStringLiteral("The release feed could not be read.")},
        {R"({"version": "banana", "url": "https://example.org/"})",
         QStringLiteral("The release feed could not be read.")},
    };
    for (const Case& c : cases) {
        serveFeed(c.feed);
        // A new spy for each case keeps signals of earlier cases out of the count.
        QSignalSpy available(&checker, &VLUpdateChecker::updateAvailable);
        EXPECT_EQ(check(checker), QStringList{c.message}) << c.feed;
        // The expected message doubles as the flag for an offered release. The first case alone
        // contains the word, which is why 1.2.0 and its address can be written out below.
        if (c.message.contains(QLatin1String("available"))) {
            ASSERT_EQ(available.size(), 1) << c.feed;
            EXPECT_EQ(available[0][0].toString(), QStringLiteral("1.2.0"));
            EXPECT_EQ(available[0][1].toUrl(),
                      QUrl(QStringLiteral("https://example.org/vellicor/1.2.0")));
        } else {
            EXPECT_TRUE(available.isEmpty()) << c.feed;
        }
    }
    const std::vector<TestHttpServer::Request> requests = server.requestsTo("/feed.json");
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].method, "GET");
}

TEST_F(VLUpdateCheckerTest, AnUnreachableOrMissingFeedSaysSo)
{
    // The port refuses connections, so the check fails before any HTTP reply exists.
    tp.defaults.setObject(VLUpdateFeedURLKey,
                          QStringLiteral("http://127.0.0.1:%1/feed.json").arg(refusingPort()));
    EXPECT_EQ(check(checker),
              QStringList{QStringLiteral("The release feed could not be reached.")});

    // Here the server does answer, yet a 404 must give the same message as a refused connection
    // and its body must not be parsed as a feed.
    server.setDefault("/gone.json", TestHttpServer::Reply{404, "no"});
    tp.defaults.setObject(VLUpdateFeedURLKey, QString::fromStdString(server.url("/gone.json")));
    EXPECT_EQ(check(checker),
              QStringList{QStringLiteral("The release feed could not be reached.")});

    tp.defaults.removeObject(VLUpdateFeedURLKey);
    EXPECT_EQ(check(checker), QStringList{QStringLiteral("No release feed is set.")});
}

TEST_F(VLUpdateCheckerTest, TheScheduleChecksAtStartOrOnceTheIntervalHasPassed)
{
    serveFeed(R"({"version": "1.0.0", "url": "https://example.org/"})");
    struct Case {
        bool atStart;
        qint64 interval;
        qint64 lastCheckSecondsAgo; // -1: never checked
        bool checks;
    };
    // The start flag forces a check even 10 seconds after the last one. Without the flag and
    // without an interval nothing is checked, not even the first time. With an interval of 86400
    // seconds, 3600 elapsed is too early and 90000 is due; a missing last check also counts as
    // due.
    const Case cases[] = {
        {true, 0, 10, true},         {false, 0, -1, false},     {false, 86400, 3600, false},
        {false, 86400, 90000, true}, {false, 604800, -1, true},
    };
    for (const Case& c : cases) {
        tp.defaults.setBool(VLCheckForUpdatesAtStartupKey, c.atStart);
        // An interval of 0 is stored as a null value, not as the number 0; a negative age likewise
        // stores a null last check.
        tp.defaults.setObject(VLUpdateCheckIntervalKey, c.interval == 0 ? QVariant() : c.interval);
        tp.defaults.setObject(VLUpdateLastCheckKey, c.lastCheckSecondsAgo < 0
                                                        ? QVariant()
                                                        : QDateTime::currentDateTimeUtc().addSecs(
                                                              -c.lastCheckSecondsAgo));
        VLUpdateChecker scheduled(tp.platform(), QStringLiteral("1.0.0"));
        QSignalSpy finished(&scheduled, &VLUpdateChecker::checkFinished);
        scheduled.startSchedule();
        // isChecking() is read right after startSchedule(), so a due check has to begin within
        // that call and not on a later timer.
        EXPECT_EQ(scheduled.isChecking(), c.checks) << c.interval << ' ' << c.lastCheckSecondsAgo;
        // Waiting for the end keeps the checker alive until its request is done; it is destroyed
        // at the end of this pass.
        if (c.checks)
            EXPECT_TRUE(finished.wait(15000));
    }
}

} // namespace
