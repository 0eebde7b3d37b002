/*
 * Drives a scrobbler against the scripted HTTP server and checks how each kind of reply shows in
 * the event log, the queue of unsent submissions and the connection state. Replies are enqueued
 * before the call that triggers the request; once the script is used up, "/np" and "/submit" fall
 * back to the fixture's "OK" defaults. Handshakes have no default, so a test that expects a new
 * login scripts one more reply for "/". The executor is then run through settle or runUntil before
 * events and requests are inspected.
 */
#include "PlaudexTestSupport.h"

using namespace std::chrono_literals;

namespace
{

class PlaudexReplies : public PlaudexTest
{
protected:
    /// Plays a qualifying track and stops it.
    void scrobbleOne(const std::string& name)
    {
        scrobbler->playTrack(track(name, 200));
        clock->advance(200s);
        scrobbler->stop();
    }
};

} // namespace

TEST_F(PlaudexReplies, HandlesEverySubmissionAndNowPlayingReply)
{
    struct Case {
        const char* what;
        TestHttpServer::Reply reply;
        // Both expectations are prefixes, so "submissionFailed Not" also accepts the rest of the
        // 404 page.
        std::string nowPlayingEvent;
        std::string submissionEvent;
        std::size_t queued;
    };
    // The body decides, not the status: "OK" under 500 still counts as posted. A failed submission
    // stays queued but a failed notice does not, hence 1 and not 2.
    const Case cases[] = {
        {"OK", {200, "OK\n"}, "nowPlayingPosted OK\n", "submissionPosted OK\n", 0},
        {"OK under status 500", {500, "OK\n"}, "nowPlayingPosted", "submissionPosted", 0},
        {"FAILED",
         {200, "FAILED Bad track\n"},
         "nowPlayingFailed FAILED Bad track\n",
         "submissionFailed FAILED Bad track\n",
         1},
        {"404 page", {404, "Not Found"}, "nowPlayingFailed Not Found", "submissionFailed Not", 1},
        {"500 empty", {500, ""}, "nowPlayingFailed ", "submissionFailed ", 1},
        {"not UTF-8",
         {200, "\xc3(\n"},
         "nowPlayingFailed (absent)",
         "submissionFailed (absent)",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // connect keeps an existing scrobbler, so without this the cases would share one session
        // and its queue.
        scrobbler.reset();
        connect();
        // Dropping the login events leaves exactly the two replies to count.
        recorder.events.clear();
        server.enqueue("/np", c.reply);
        server.enqueue("/submit", c.reply);
        scrobbleOne("Song");
        settle();
        ASSERT_EQ(recorder.events.size(), 2u);
        EXPECT_EQ(recorder.events[0].rfind(c.nowPlayingEvent, 0), 0u) << recorder.events[0];
        EXPECT_EQ(recorder.events[1].rfind(c.submissionEvent, 0), 0u) << recorder.events[1];
        EXPECT_EQ(scrobbler->queuedRequestCount(), c.queued);
        EXPECT_TRUE(scrobbler->isConnected());
    }
}

TEST_F(PlaudexReplies, FailedSubmissionGoesOutWithTheNextOne)
{
    connect();
    server.enqueue("/submit", "FAILED Try later\n");
    scrobbleOne("First");
    settle();
    ASSERT_EQ(scrobbler->queuedRequestCount(), 1u);
    scrobbleOne("Second");
    settle();
    const auto sent = server.requestsTo("/submit");
    ASSERT_EQ(sent.size(), 3u);
    // The order of the resend and the new submission is left open; whichever body holds "First"
    // must equal the failed one byte for byte.
    EXPECT_EQ(sent[0].body,
              sent[1].body.find("First") != std::string::npos ? sent[1].body : sent[2].body);
    EXPECT_EQ(scrobbler->queuedRequestCount(), 0u);
}

TEST_F(PlaudexReplies, BadSessionOnceLogsInAgainAndResendsWithTheNewSession)
{
    connect("sid1");
    server.enqueue("/submit", "BADSESSION\n");
    server.enqueue("/", okHandshake("sid2"));
    clock->advance(1000s);
    scrobbleOne("Song");
    // The server records a request before answering it, so settle must still run to bring in the
    // resend's reply.
    ASSERT_TRUE(runUntil([&] { return server.requestsTo("/submit").size() == 2; }));
    settle();

    const auto handshakes = server.requestsTo("/");
    ASSERT_EQ(handshakes.size(), 2u);
    // 1204376709 + 1000 + 200 = 1204377909, the time of the second login.
    EXPECT_NE(handshakes[1].query.find("&u=alice&t=1204377909&a="), std::string::npos)
        << "the stored user, at the current time";
    EXPECT_NE(handshakes[0].query, handshakes[1].query);
    const auto submissions = server.requestsTo("/submit");
    EXPECT_EQ(submissions[0].body.rfind("s=sid1&a[0]=", 0), 0u);
    // "s=sid1" is six characters long, so substr(6) is everything after the old identifier.
    EXPECT_EQ(submissions[1].body, "s=sid2" + submissions[0].body.substr(6));
    EXPECT_TRUE(scrobbler->isConnected());
    EXPECT_EQ(scrobbler->queuedRequestCount(), 0u);
    EXPECT_EQ(recorder.count("submissionPosted"), 1u);
    EXPECT_EQ(recorder.count("submissionFailed"), 0u);
}

TEST_F(PlaudexReplies, BadSessionTwiceInARowLogsInOnlyOnce)
{
    connect("sid1");
    server.enqueue("/submit", "BADSESSION\n");
    server.enqueue("/submit", "BADSESSION\n");
    server.enqueue("/", okHandshake("sid2"));
    scrobbleOne("Song");
    ASSERT_TRUE(runUntil([&] { return server.requestsTo("/submit").size() == 2; }));
    settle();

    EXPECT_EQ(server.requestsTo("/").size(), 2u);
    EXPECT_FALSE(scrobbler->isConnected());
    EXPECT_EQ(scrobbler->queuedRequestCount(), 1u);

    // The next login sends it once more, with that session's identifier.
    connect("sid3");
    // connect reuses the scrobbler, so the queued submission is still there, and its settle has
    // already seen the resend through.
    ASSERT_EQ(server.requestsTo("/submit").size(), 3u);
    EXPECT_EQ(server.requestsTo("/submit")[2].body.rfind("s=sid3&", 0), 0u);
    EXPECT_EQ(scrobbler->queuedRequestCount(), 0u);
}

TEST_F(PlaudexReplies, BadSessionForNowPlayingLogsInAgainWithoutQueueing)
{
    connect("sid1");
    server.enqueue("/np", "BADSESSION\n");
    server.enqueue("/", okHandshake("sid2"));
    scrobbler->playTrack(track("Song", 200));
    ASSERT_TRUE(runUntil([&] { return recorder.has("scrobblerReady sid2"); }));
    settle();
    EXPECT_EQ(scrobbler->queuedRequestCount(), 0u);
    // The track still plays: the new session announces it again.
    ASSERT_EQ(server.requestsTo("/np").size(), 2u);
    EXPECT_EQ(server.requestsTo("/np")[1].body.rfind("s=sid2&a=Artist&t=Song&", 0), 0u);
    // Only the second notice is reported; the BADSESSION reply itself yields neither a posted nor
    // a failed event.
    EXPECT_EQ(recorder.count("nowPlayingPosted"), 1u);
    EXPECT_EQ(recorder.count("nowPlayingFailed"), 0u);
    EXPECT_TRUE(scrobbler->isConnected());
}
