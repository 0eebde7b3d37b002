// Plays made while no session is open, the handshake retries and the now-playing notice of a
// track that started before the login.
#include "PlaudexTestSupport.h"

using namespace std::chrono_literals;

namespace
{

class PlaudexOffline : public PlaudexTest
{
protected:
    // The settings are read when a scrobbler is created, so the queue file is set here, before any
    // test calls createScrobbler().
    PlaudexOffline() { settings.queueFile = home / "Vellicor" / "scrobble-queue"; }

    // Starts a track and lets time pass but does not stop it. The caller decides how the play
    // ends.
    void play(const std::string& name, std::chrono::seconds played, std::int64_t length = 200)
    {
        scrobbler->playTrack(track(name, length));
        clock->advance(played);
    }

    /// Moves the clock on by `step`, lets a retry it set off reach the server and answers it.
    std::size_t handshakesAfter(std::chrono::seconds step)
    {
        // The clock moves first so that a due alarm goes off; the executor then runs the work it
        // caused, and settle() lets the exchange finish. The result is the total number of
        // handshakes so far, not the increase.
        clock->advance(step);
        executor->runPending();
        settle();
        return server.requestsTo("/").size();
    }
};

} // namespace

TEST_F(PlaudexOffline, APlayWithoutASessionIsQueuedAndSentAfterALaterLogin)
{
    createScrobbler();
    play("Before any login", 200s);
    scrobbler->stop();
    EXPECT_EQ(scrobbler->exchangesInFlight(), 0u);
    EXPECT_EQ(scrobbler->queuedRequestCount(), 1u);

    // Quitting with no session open keeps the last track too, in the queue file.
    play("At quit", 150s);
    // 150 of 200 seconds were played, enough for the track to count, so ending the session adds it
    // to the one already waiting.
    scrobbler->endSession();
    EXPECT_EQ(scrobbler->queuedRequestCount(), 2u);
    // The old scrobbler is destroyed before the new one is made, so the two plays can reach the
    // new one through the queue file.
    scrobbler.reset();
    createScrobbler();
    ASSERT_EQ(scrobbler->queuedRequestCount(), 2u);

    connect("sid1");
    const auto sent = server.requestsTo("/submit");
    ASSERT_EQ(sent.size(), 2u) << "sent to the submission address of the session";
    // The start time is the moment the track began, before any login, and not the time of sending.
    EXPECT_EQ(sent[0].body.rfind("s=sid1&a[0]=Artist&t[0]=Before%20any%20login&i[0]=" +
                                     std::to_string(ManualClock::start) + "&",
                                 0),
              0u)
        << sent[0].body;
    EXPECT_EQ(sent[1].body.rfind("s=sid1&a[0]=Artist&t[0]=At%20quit&", 0), 0u) << sent[1].body;
    EXPECT_EQ(recorder.count("submissionPosted"), 2u);
    EXPECT_EQ(scrobbler->queuedRequestCount(), 0u);

    scrobbler.reset();
    createScrobbler();
    EXPECT_EQ(scrobbler->queuedRequestCount(), 0u) << "an answered submission is never sent again";
}

TEST_F(PlaudexOffline, ATrackStillShortOfItsPointWhenTheSessionEndsIsJudgedWhenItStops)
{
    connect("sid1");
    // 50 of 200 seconds are too few to count, so nothing is submitted at this point. The track
    // lives on past endSession(), and another 150 seconds bring it to 200 when it stops.
    play("Through the outage", 50s);
    scrobbler->endSession(); // the network goes away
    EXPECT_EQ(server.requestsTo("/submit").size(), 0u);
    clock->advance(150s);
    scrobbler->stop();
    EXPECT_EQ(scrobbler->queuedRequestCount(), 1u);
    connect("sid2");
    ASSERT_EQ(server.requestsTo("/submit").size(), 1u);
    EXPECT_NE(server.requestsTo("/submit")[0].body.find("t[0]=Through%20the%20outage"),
              std::string::npos);
}

TEST_F(PlaudexOffline, AFailedHandshakeIsTriedAgainAfterOneMinuteDoublingToTwoHours)
{
    // A FAILED reply makes the handshake worth repeating, unlike the refusals tested further down.
    server.setDefault("/", {503, "FAILED Down for maintenance\n"});
    createScrobbler();
    scrobbler->loginWithUsername("alice", "secret pass");
    settle();
    ASSERT_EQ(server.requestsTo("/").size(), 1u);

    std::size_t handshakes = 1;
    // The wait doubles from 1 to 64 minutes and is then held at 120, where doubling would give
    // 128. The second 120 shows that it stays there.
    for (int minutes : {1, 2, 4, 8, 16, 32, 64, 120, 120}) {
        SCOPED_TRACE(minutes);
        // One second before the wait is over the count must be unchanged, and the next second must
        // bring exactly one more handshake.
        EXPECT_EQ(handshakesAfter(std::chrono::minutes(minutes) - 1s), handshakes);
        EXPECT_EQ(handshakesAfter(1s), ++handshakes);
    }
    // Each retry is a new handshake of the stored user at its own time.
    const auto last = server.requestsTo("/").back().query;
    EXPECT_NE(last.find("&u=alice&"), std::string::npos);
    // Entry 1 is the first retry. Its query must differ from the last one because the time and
    // token are made anew.
    EXPECT_NE(last, server.requestsTo("/")[1].query);

    // Once the service answers, the waiting play goes out without anyone logging in again, and
    // the waits start afresh.
    play("Meanwhile", 200s);
    scrobbler->stop();
    server.setDefault("/", {200, okHandshake("sid1")});
    // The play above already used 200 seconds of the pending 120 minutes, so this step lands
    // exactly on the retry.
    clock->advance(120min - 200s);
    ASSERT_TRUE(runUntil([&] { return recorder.has("submissionPosted"); }));
    settle();
    EXPECT_TRUE(scrobbler->isConnected());
    EXPECT_EQ(scrobbler->queuedRequestCount(), 0u);

    server.setDefault("/", {503, "FAILED\n"});
    scrobbler->loginWithUsername(std::nullopt, std::nullopt);
    settle();
    handshakes = server.requestsTo("/").size();
    // The success reset the waits: this new failure is repeated after 1 minute and not after
    // another 120.
    EXPECT_EQ(handshakesAfter(1min), handshakes + 1);
}

TEST_F(PlaudexOffline, AnUnreachableServiceIsTriedAgainAndALoginGoesFirst)
{
    settings.handshakeURL = "http://127.0.0.1:" + std::to_string(refusingPort());
    createScrobbler();
    scrobbler->loginWithUsername("alice", "secret pass");
    ASSERT_TRUE(runUntil([&] { return recorder.has("scrobblerError"); }));
    EXPECT_EQ(clock->alarmsWaiting(), 1u);

    // The host logs in at once (the network came back): the waiting retry is dropped.
    recorder.events.clear();
    scrobbler->loginWithUsername("alice", "secret pass");
    ASSERT_TRUE(runUntil([&] { return recorder.has("scrobblerError"); }));
    // The clock stood still between both logins, so their waits count from the same instant. The
    // second failure doubled its wait to 2 minutes, because a login alone does not reset the
    // waits. At 1 minute nothing may happen; at 2 minutes the next error is due.
    clock->advance(1min); // the first, superseded alarm: nothing
    executor->runPending();
    settle();
    EXPECT_EQ(recorder.count("scrobblerError"), 1u);
    clock->advance(1min); // the second login's own retry after its wait of 2 minutes
    ASSERT_TRUE(runUntil([&] { return recorder.count("scrobblerError") == 2; }));
}

TEST_F(PlaudexOffline, RefusalsAreNotTriedAgainUntilTheHostLogsIn)
{
    for (const char* refusal : {"BADAUTH\n", "BANNED\n", "BADTIME\n"}) {
        SCOPED_TRACE(refusal);
        server.setDefault("/", {200, refusal});
        createScrobbler();
        // The server is shared by the three passes, so each one counts from the requests already
        // there.
        const std::size_t before = server.requestsTo("/").size();
        scrobbler->loginWithUsername("alice", "wrong");
        settle();
        // 5 hours exceed the longest wait of 2 hours, so any planned retry would show up as an
        // extra request.
        EXPECT_EQ(handshakesAfter(5h), before + 1) << "no hammering with the same credentials";
    }
}

TEST_F(PlaudexOffline, EndingTheSessionStopsTheRetries)
{
    server.setDefault("/", {503, "FAILED\n"});
    createScrobbler();
    scrobbler->loginWithUsername("alice", "secret pass");
    settle();
    scrobbler->endSession(); // network down, switched off, quitting
    // The single request is the login itself; the retry it had planned must be gone.
    EXPECT_EQ(handshakesAfter(5h), 1u);
}

TEST_F(PlaudexOffline, ATrackThatStartedBeforeTheLoginGetsItsNowPlayingOnceConnected)
{
    createScrobbler();
    PlaudexTrack late = track("Late", 200);
    // The track number has to appear as n=3 in the notice and n[0]=3 in the submission.
    late["number"] = std::int64_t{3};
    scrobbler->playTrack(late);
    EXPECT_EQ(scrobbler->exchangesInFlight(), 0u);
    clock->advance(10s);
    connect("sid1");
    const auto notices = server.requestsTo("/np");
    ASSERT_EQ(notices.size(), 1u);
    // The notice gives the full length of 200, although 10 seconds had passed before the login.
    EXPECT_EQ(notices[0].body, "s=sid1&a=Artist&t=Late&l=200&b=Album&n=3&m=");

    // Together with the 10 seconds before the login this makes 200 seconds, so the time without a
    // session counts as played.
    clock->advance(190s);
    scrobbler->stop();
    settle();
    ASSERT_EQ(server.requestsTo("/submit").size(), 1u);
    EXPECT_EQ(server.requestsTo("/submit")[0].body,
              "s=sid1&a[0]=Artist&t[0]=Late&i[0]=" + std::to_string(ManualClock::start) +
                  "&o[0]=P&r[0]=&l[0]=200&b[0]=Album&n[0]=3&m[0]=");
}

TEST(PlaudexWallClock, WakesOnAThreadOfTheLibraryInRealTime)
{
    const auto clock = PlaudexClock::system();
    std::mutex mutex;
    std::condition_variable woken;
    std::vector<int> order;
    auto alarm = [&](int which) {
        // The number is captured by value because the parameter is gone once alarm() returns,
        // while the locals captured by reference outlive the wait.
        return [&, which] {
            std::lock_guard lock(mutex);
            order.push_back(which);
            woken.notify_all();
        };
    };
    // The later alarm is set first, so the order 1, 2 can only come from the due times and not
    // from the order of the calls.
    clock->wakeAt(clock->now() + 60ms, alarm(2));
    clock->wakeAt(clock->now() - 1s, alarm(1)); // already due: soon
    std::unique_lock lock(mutex);
    // The predicate is checked before waiting, so alarms that went off before the lock was taken
    // are not missed. The mutex is released during the wait, which lets the alarms add their
    // numbers.
    ASSERT_TRUE(woken.wait_for(lock, 10s, [&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}
