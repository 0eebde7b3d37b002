/*
 * Covers the login handshake: the query that is sent, how replies become delegate events, and what
 * happens on refusal, connection failure and time-out. The tests set the server's reply or the
 * settings first, then log in and run the executor until the expected event or an idle scrobbler
 * shows that the reply was handled. Events are recorded as text, so most comparisons look at the
 * start of a string. The clock is moved by hand, which makes the time and token in the query
 * predictable.
 */
#include "PlaudexTestSupport.h"
#include "PlaudexText.h"

using namespace std::chrono_literals;

namespace
{

class PlaudexHandshake : public PlaudexTest
{
};

} // namespace

TEST_F(PlaudexHandshake, SendsQueryAndTokenOfTheCurrentTime)
{
    createScrobbler();
    server.setDefault("/", {200, "BADAUTH\n"});
    clock->advance(3600s);
    scrobbler->loginWithUsername("alice", "secret pass");
    // The first request has to arrive before the second login, so that sent[0] and sent[1] are
    // known to be in login order.
    ASSERT_TRUE(server.waitForRequests(1));
    clock->advance(5s);
    scrobbler->loginWithUsername(std::nullopt, std::nullopt); // the stored credentials
    ASSERT_TRUE(server.waitForRequests(2));

    const auto sent = server.requestsTo("/");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].body, "");
    EXPECT_EQ(sent[0].query,
              "hs=true&p=1.2&c=vlq&v=0.1&u=alice&t=1204380309&a=ef392bba174048a93d511ee913ca4726");
    // The time is 5 higher than in the first query, matching the clock's step. The token differs
    // too although the credentials are the same, because it depends on the time.
    EXPECT_EQ(sent[1].query,
              "hs=true&p=1.2&c=vlq&v=0.1&u=alice&t=1204380314&a=5039ace2264b085de0e144308e48c53a");
    // Arrival at the server does not mean the reply was handled, so the executor runs until both
    // refusals have been reported.
    ASSERT_TRUE(runUntil([&] { return recorder.count("handshakeResponseBadAuth") == 2; }));
}

TEST_F(PlaudexHandshake, HandlesEveryReply)
{
    struct Case {
        const char* what;
        TestHttpServer::Reply reply;
        std::string outcome; // the event after handshakeResponseReceived, "" for none
        bool connected;
    };
    const std::string ok = "OK\nsid\n" + server.url("/np") + "\n" + server.url("/submit") + "\n";
    // The body decides, not the HTTP status: an OK body connects even with status 404, and BANNED
    // is recognised with status 500. An OK needs its further lines with usable web addresses,
    // otherwise it counts as a failure.
    const Case cases[] = {
        {"OK", {200, ok}, "scrobblerReady sid", true},
        {"OK without final line feed", {200, ok.substr(0, ok.size() - 1)}, "scrobblerReady", true},
        {"OK with an HTTP error status", {404, ok}, "scrobblerReady", true},
        {"BANNED", {200, "BANNED\n"}, "handshakeResponseBanned BANNED\n", false},
        {"BANNED with status 500", {500, "BANNED\n"}, "handshakeResponseBanned", false},
        {"BADAUTH", {200, "BADAUTH\n"}, "handshakeResponseBadAuth BADAUTH\n", false},
        {"BADTIME", {200, "BADTIME\n"}, "", false},
        {"FAILED", {200, "FAILED Plugin bug\n"}, "handshakeResponseFailed FAILED Plugin", false},
        {"OK with two lines", {200, "OK\nsid\n"}, "handshakeResponseFailed OK\nsid\n", false},
        {"OK with no URLs",
         {200, "OK\nsid\nfile:///etc/passwd\nx\n"},
         "handshakeResponseFailed",
         false},
        {"404 page", {404, "<html>Not Found</html>"}, "handshakeResponseFailed <html>", false},
        {"500 empty", {500, ""}, "handshakeResponseFailed ", false},
        {"empty body", {200, ""}, "handshakeResponseFailed ", false},
        {"not UTF-8", {200, "OK\n\xff\xfe\n"}, "handshakeResponseFailed (absent)", false},
        {"redirect: only the last body counts",
         {302, "BADAUTH\n", {"Location: /final"}},
         "scrobblerReady sid",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.events.clear();
        // A new scrobbler for each case keeps a session opened by an earlier case from showing up
        // in isConnected().
        createScrobbler();
        server.enqueue("/", c.reply);
        // The redirect case is the one that asks for this address; the replies left over from the
        // cases before it are identical, so they do no harm.
        server.enqueue("/final", ok);
        scrobbler->loginWithUsername("alice", "secret pass");
        ASSERT_TRUE(runUntil([&] { return scrobbler->exchangesInFlight() == 0; }));
        ASSERT_GE(recorder.events.size(), 1u);
        // The body reported is that of the final address after a redirect, and a body that is not
        // valid UTF-8 is reported as absent.
        const std::string received = c.reply.status == 302       ? ok
                                     : isValidUTF8(c.reply.body) ? c.reply.body
                                                                 : "(absent)";
        EXPECT_EQ(recorder.events[0], "handshakeResponseReceived " + received);
        // BADTIME gives the received event and nothing more, so an empty outcome demands exactly
        // one event.
        if (c.outcome.empty()) {
            EXPECT_EQ(recorder.events.size(), 1u);
        } else {
            ASSERT_EQ(recorder.events.size(), 2u);
            // The outcome is compared as a prefix, so a case can leave out the details it does not
            // care about.
            EXPECT_EQ(recorder.events[1].rfind(c.outcome, 0), 0u) << recorder.events[1];
        }
        EXPECT_EQ(scrobbler->isConnected(), c.connected);
    }
}

TEST_F(PlaudexHandshake, RefusalLeavesAnOpenSessionOpen)
{
    connect("sid1");
    server.enqueue("/", "BADAUTH\n");
    scrobbler->loginWithUsername("alice", "wrong");
    ASSERT_TRUE(runUntil([&] { return recorder.has("handshakeResponseBadAuth"); }));
    EXPECT_TRUE(scrobbler->isConnected());
    // The notice must carry sid1, which proves that the session itself survived and not just the
    // connected flag.
    scrobbler->playTrack(track("Song", 300));
    settle();
    ASSERT_EQ(server.requestsTo("/np").size(), 1u);
    EXPECT_EQ(server.requestsTo("/np")[0].body.rfind("s=sid1&", 0), 0u);
}

TEST_F(PlaudexHandshake, ReportsARefusedConnectionAfterTheController)
{
    const std::string endpoint = "http://127.0.0.1:" + std::to_string(refusingPort());
    settings.handshakeURL = endpoint;
    createScrobbler();
    // 99 can't be mistaken for a real count, so the check for 0 below also fails if the handler
    // was never called.
    std::size_t inFlightDuringError = 99;
    recorder.onError = [&](const PlaudexError&) {
        // Read inside the handler, because the exchange must already be finished when the delegate
        // hears of the error.
        inFlightDuringError = scrobbler->exchangesInFlight();
    };
    scrobbler->loginWithUsername("alice", "secret pass");
    ASSERT_TRUE(runUntil([&] { return recorder.has("scrobblerError"); }));

    ASSERT_EQ(recorder.events.size(), 1u);
    const std::string prefix = "scrobblerError PlaudexErrorDomain 0 Uh oh, an error: ";
    EXPECT_EQ(recorder.events[0].rfind(prefix, 0), 0u) << recorder.events[0];
    // The message names the address with its query for diagnosis, but the password is absent and
    // the token is replaced by the word hidden.
    EXPECT_NE(recorder.events[0].find(" " + endpoint + "/?hs=true&p=1.2&c=vlq&v=0.1&u=alice&t="),
              std::string::npos)
        << recorder.events[0];
    EXPECT_EQ(recorder.events[0].find("secret pass"), std::string::npos);
    EXPECT_NE(recorder.events[0].find("&a=hidden"), std::string::npos) << "the token is not logged";
    EXPECT_EQ(inFlightDuringError, 0u);
    EXPECT_EQ(scrobbler->queuedRequestCount(), 0u) << "a failed handshake is not sent again";
}

TEST_F(PlaudexHandshake, TimesOut)
{
    settings.requestTimeout = 300ms;
    createScrobbler();
    // The server accepts the request and leaves it unanswered, so the 300 ms limit is what ends
    // the exchange.
    server.enqueue("/", TestHttpServer::Reply::hanging());
    scrobbler->loginWithUsername("alice", "secret pass");
    ASSERT_TRUE(runUntil([&] { return recorder.has("scrobblerError"); }));
    EXPECT_NE(recorder.events[0].find("Uh oh, an error: "), std::string::npos);
    EXPECT_FALSE(scrobbler->isConnected());
}

TEST_F(PlaudexHandshake, WorksWithoutADelegate)
{
    settings.handshakeURL = "http://127.0.0.1:" + std::to_string(refusingPort());
    // Built directly instead of through createScrobbler(), so that no delegate is attached.
    scrobbler = std::make_unique<Plaudex>(executor, settings);
    scrobbler->loginWithUsername("alice", "secret pass"); // the error goes to the system log
    ASSERT_TRUE(runUntil([&] { return scrobbler->exchangesInFlight() == 0; }));
    // Ending the session also reports an event, which must likewise cope with the absent delegate.
    scrobbler->endSession();
}

TEST(PlaudexConstruction, NeedsAnExecutor)
{
    EXPECT_THROW(Plaudex(nullptr), std::invalid_argument);
}
