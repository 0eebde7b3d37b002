/*
 * Follows submissions that did not get through: they are queued, kept in a file, sent again after
 * a later handshake and dropped once accepted. The tests script the server's replies, play a track
 * with the manual clock, and then compare the queue count, the file's text and the bodies the
 * server received. Destroying the scrobbler and creating another on the same settings stands for a
 * restart. The last tests cover endSession(), which submits the current track itself and must
 * queue it when that fails.
 */
#include "PlaudexTestSupport.h"

#include <algorithm>
#include <fstream>
#include <sstream>

using namespace std::chrono_literals;

namespace
{

class PlaudexQueue : public PlaudexTest
{
protected:
    PlaudexQueue() { settings.queueFile = home / "Vellicor" / "scrobble-queue"; }

    // Plays the track for its whole length and stops it, which leads to one submission.
    void scrobbleOne(const std::string& name, std::int64_t length = 200)
    {
        scrobbler->playTrack(track(name, length));
        clock->advance(std::chrono::seconds(length));
        scrobbler->stop();
    }

    // Gives an empty string if the file does not exist. Binary mode keeps the bytes as they were
    // written.
    std::string queueFileText() const
    {
        std::ifstream in(settings.queueFile, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static TestHttpServer::Reply hang() { return TestHttpServer::Reply::hanging(); }
};

} // namespace

TEST_F(PlaudexQueue, KeepsAFailedSubmissionAndResendsItAfterTheNextHandshake)
{
    settings.requestTimeout = 300ms;
    connect("sid1");
    // One queued reply hangs, so the first submission times out and the one after the next login
    // gets another reply.
    server.enqueue("/submit", hang());
    std::size_t queuedDuringError = 0;
    recorder.onError = [&](const PlaudexError&) {
        // The count is taken inside the handler, as a delegate that reacts to the error must
        // already find the request in the queue.
        queuedDuringError = scrobbler->queuedRequestCount();
    };
    scrobbleOne("Song");
    ASSERT_TRUE(runUntil([&] { return recorder.has("scrobblerError"); }));
    settle();
    EXPECT_EQ(queuedDuringError, 1u) << "the request is queued before the error is reported";
    EXPECT_NE(recorder.events.back().find(server.url("/submit")), std::string::npos);
    EXPECT_EQ(scrobbler->queuedRequestCount(), 1u);

    connect("sid2");
    const auto sent = server.requestsTo("/submit");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].body.rfind("s=sid1&a[0]=Artist&t[0]=Song&", 0), 0u);
    // substr(6) cuts off the six characters s=sid1. The request sent again differs in the session
    // id alone and keeps its original start time.
    EXPECT_EQ(sent[1].body, "s=sid2" + sent[0].body.substr(6));
    EXPECT_EQ(scrobbler->queuedRequestCount(), 0u);
}

TEST_F(PlaudexQueue, FailedNowPlayingIsNotQueued)
{
    settings.requestTimeout = 300ms;
    connect();
    server.enqueue("/np", hang());
    // A now-playing notice is out of date by the time a retry could happen, so its failure is
    // reported and then forgotten.
    scrobbler->playTrack(track("Song", 200));
    ASSERT_TRUE(runUntil([&] { return recorder.has("scrobblerError"); }));
    EXPECT_EQ(scrobbler->queuedRequestCount(), 0u);
}

TEST_F(PlaudexQueue, SurvivesARestart)
{
    settings.requestTimeout = 300ms;
    connect("sid1");
    server.enqueue("/submit", "FAILED Try later\n");
    scrobbleOne("Song");
    settle();
    ASSERT_EQ(scrobbler->queuedRequestCount(), 1u);
    const std::string firstBody = server.requestsTo("/submit")[0].body;
    // The request body is stored as it was sent, so the old session id is in the file and has to
    // be replaced when sending. The password must not be there, and no temporary file may remain.
    EXPECT_NE(queueFileText().find(firstBody), std::string::npos);
    EXPECT_EQ(queueFileText().find("secret pass"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(settings.queueFile.string() + ".tmp"));

    scrobbler.reset(); // quit
    createScrobbler();
    EXPECT_EQ(scrobbler->queuedRequestCount(), 1u);
    connect("sid2");
    const auto sent = server.requestsTo("/submit");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].body, "s=sid2" + firstBody.substr(6));
    EXPECT_EQ(scrobbler->queuedRequestCount(), 0u);

    // A second restart shows that the accepted request has also left the file and not just the
    // memory.
    scrobbler.reset();
    createScrobbler();
    EXPECT_EQ(scrobbler->queuedRequestCount(), 0u);
}

TEST_F(PlaudexQueue, KeepsSubmissionsStillInFlightAtQuit)
{
    connect("sid1");
    server.enqueue("/submit", hang());
    scrobbleOne("Song");
    // The submission has to have reached the server before the scrobbler is destroyed; otherwise
    // the test would not cover a request in flight.
    ASSERT_TRUE(server.waitForRequests(3)); // handshake, now playing, submission
    scrobbler.reset();                      // quits with the submission unanswered

    createScrobbler();
    EXPECT_EQ(scrobbler->queuedRequestCount(), 1u);
    connect("sid2");
    // The service may thus receive the same play twice: an unanswered request counts as not
    // delivered.
    ASSERT_EQ(server.requestsTo("/submit").size(), 2u);
    EXPECT_TRUE(recorder.has("submissionPosted"));
}

TEST_F(PlaudexQueue, RepliesReachTheirOwnRequests)
{
    connect("sid1");
    // That makes 1 + 2 + 3 = 6 failures, used up exactly by these sends, so none is left to
    // disturb the scripted replies below.
    for (int failure = 0; failure < 6; ++failure) // A; A and B; A, B and C
        server.enqueue("/submit", "FAILED\n");
    scrobbleOne("A", 60);
    settle();
    scrobbleOne("B", 60);
    settle();
    scrobbleOne("C", 60);
    settle();
    ASSERT_EQ(scrobbler->queuedRequestCount(), 3u);
    // Sending A, B and C again happens at one instant to one URL; answer them differently.
    const auto before = server.requestsTo("/submit").size();
    server.enqueue("/submit", "FAILED again\n");
    // The replies are handed out in order of arrival, so the request at before + 1 succeeds and
    // its neighbours fail.
    server.enqueue("/submit", "OK\n");
    server.enqueue("/submit", "FAILED again\n");
    connect("sid2");
    const auto sent = server.requestsTo("/submit");
    ASSERT_EQ(sent.size(), before + 3);
    EXPECT_EQ(recorder.count("submissionPosted"), 1u);
    // The count alone would not reveal a reply credited to the wrong request; the comparison of
    // bodies below does.
    ASSERT_EQ(scrobbler->queuedRequestCount(), 2u);

    // The queue now holds exactly the two that failed.
    server.enqueue("/", okHandshake("sid3"));
    scrobbler->loginWithUsername("alice", "secret pass");
    ASSERT_TRUE(runUntil([&] { return recorder.has("scrobblerReady sid3"); }));
    settle();
    auto resent = server.requestsTo("/submit");
    ASSERT_EQ(resent.size(), before + 5);
    // Entries before and before + 2 failed, and before + 3 and before + 4 are what was sent next.
    // The session ids are cut off since they differ, and both lists are sorted because the order
    // of sending is not part of the test.
    std::vector<std::string> expected{sent[before].body.substr(6), sent[before + 2].body.substr(6)};
    std::vector<std::string> actual{resent[before + 3].body.substr(6),
                                    resent[before + 4].body.substr(6)};
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    EXPECT_EQ(actual, expected);
}

TEST_F(PlaudexQueue, EndSessionWithoutATrackEndsAtOnce)
{
    connect();
    recorder.events.clear();
    scrobbler->endSession();
    EXPECT_EQ(recorder.events, std::vector<std::string>{"sessionEnded"});
    EXPECT_FALSE(scrobbler->isConnected());

    // The credentials are forgotten: a login without a name uses the placeholders.
    server.setDefault("/", {200, "BADAUTH\n"});
    scrobbler->loginWithUsername(std::nullopt, std::nullopt);
    // The first request is the handshake made by connect(), the second is this login.
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_NE(server.requestsTo("/")[1].query.find("&u=storedUser&"), std::string::npos);
}

TEST_F(PlaudexQueue, EndSessionSubmitsTheLastTrackBeforeEnding)
{
    connect("sid1");
    scrobbler->playTrack(track("Last", 200));
    settle();
    clock->advance(150s);
    // 150 of 200 seconds are enough to count. The checks follow without running the executor, so
    // the submission and its reply must be complete when the call returns.
    scrobbler->endSession(); // blocks for the submission
    ASSERT_EQ(server.requestsTo("/submit").size(), 1u);
    EXPECT_EQ(server.requestsTo("/submit")[0].body.rfind("s=sid1&a[0]=Artist&t[0]=Last&", 0), 0u);
    EXPECT_EQ(recorder.events.back(), "sessionEnded");
    EXPECT_EQ(scrobbler->queuedRequestCount(), 0u);
    EXPECT_FALSE(scrobbler->isConnected());
}

TEST_F(PlaudexQueue, EndSessionQueuesAFailedLastSubmission)
{
    struct Case {
        const char* what;
        TestHttpServer::Reply reply;
        bool refused;
    };
    // An HTTP reply alone is no success: FAILED, BADSESSION and an unreadable body must keep the
    // track just as a time-out or a refused connection does.
    const Case cases[] = {
        {"time-out", hang(), false},           {"refused", {}, true},
        {"FAILED", {200, "FAILED\n"}, false},  {"BADSESSION", {200, "BADSESSION\n"}, false},
        {"not UTF-8", {200, "OK\xff"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the entry left by the previous case would be loaded again and the expected
        // count of 1 would be wrong.
        std::filesystem::remove(settings.queueFile);
        // This limit bounds how long endSession() may block, here on the hanging reply.
        settings.endSessionTimeout = 300ms;
        recorder.events.clear();
        scrobbler.reset();
        createScrobbler();
        // For the refused case the handshake hands out a submission address on a refusing port, so
        // login and now-playing still work and just the submission fails.
        const std::string submit =
            c.refused ? "http://127.0.0.1:" + std::to_string(refusingPort()) + "/submit"
                      : server.url("/submit");
        server.enqueue("/", "OK\nsid1\n" + server.url("/np") + "\n" + submit + "\n");
        scrobbler->loginWithUsername("alice", "secret pass");
        ASSERT_TRUE(runUntil([&] { return recorder.has("scrobblerReady"); }));
        scrobbler->playTrack(track("Last", 200));
        settle();
        clock->advance(150s);
        // The refused request does not reach this server, so a reply queued for it would stay
        // behind for the next case.
        if (!c.refused)
            server.enqueue("/submit", c.reply);
        scrobbler->endSession();
        EXPECT_EQ(recorder.events.back(), "sessionEnded");
        // The track must be in the queue and in the file as soon as endSession() returns, since
        // the program may quit right after it.
        EXPECT_EQ(scrobbler->queuedRequestCount(), 1u);
        EXPECT_NE(queueFileText().find("t[0]=Last"), std::string::npos);

        scrobbler.reset();
        createScrobbler();
        EXPECT_EQ(scrobbler->queuedRequestCount(), 1u) << "kept across a restart";
    }
}
