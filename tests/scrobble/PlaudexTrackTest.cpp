/*
 * Follows tracks from play to stop and checks which requests reach the server, in places byte for
 * byte. The manual clock supplies both the start time in a submission and the played time that
 * decides whether it is sent at all. Calls to playTrack, pause, resume and stop are made at set
 * times, then settle lets the exchanges finish before requests are counted. The last test plays a
 * track before any login, to show what waits for a session.
 */
#include "PlaudexTestSupport.h"

using namespace std::chrono_literals;

namespace
{

class PlaudexTrackCycle : public PlaudexTest
{
};

const PlaudexTrack fullTrack{
    {"artist", std::string("AC/DC & Friends")},
    {"name", std::string("1+1=2?")},
    {"album", std::string("Motörhead Live")},
    {"length", std::string("300")},
    {"number", std::int64_t{7}},
    {"mbID", std::string("8f3471b5-7e6a-48da-86a9-c1c07a0f47ae")},
};

} // namespace

TEST_F(PlaudexTrackCycle, SendsExactNowPlayingAndSubmissionBodies)
{
    connect("sid/1");
    // This puts the start at 1204376709 + 100 = 1204376809, the i[0] value below.
    clock->advance(100s);
    scrobbler->playTrack(fullTrack);
    settle();
    // Exactly half of the 300 s length, the least that counts.
    clock->advance(150s);
    scrobbler->stop();
    settle();

    const auto notices = server.requestsTo("/np");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].method, "POST");
    EXPECT_EQ(notices[0].headers.at("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(notices[0].body,
              "s=sid/1&a=AC/DC%20%26%20Friends&t=1%2B1%3D2%3F&l=300"
              "&b=Mot%C3%B6rhead%20Live&n=7&m=8f3471b5-7e6a-48da-86a9-c1c07a0f47ae");
    const auto submissions = server.requestsTo("/submit");
    ASSERT_EQ(submissions.size(), 1u);
    EXPECT_EQ(submissions[0].method, "POST");
    EXPECT_EQ(submissions[0].headers.at("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(submissions[0].body,
              "s=sid/1&a[0]=AC/DC%20%26%20Friends&t[0]=1%2B1%3D2%3F&i[0]=1204376809&o[0]=P"
              "&r[0]=&l[0]=300&b[0]=Mot%C3%B6rhead%20Live&n[0]=7"
              "&m[0]=8f3471b5-7e6a-48da-86a9-c1c07a0f47ae");
    EXPECT_TRUE(recorder.has("nowPlayingPosted OK\n"));
    EXPECT_TRUE(recorder.has("submissionPosted OK\n"));
    EXPECT_EQ(scrobbler->queuedRequestCount(), 0u);
}

TEST_F(PlaudexTrackCycle, SendsAbsentFieldsEmpty)
{
    connect();
    scrobbler->playTrack(PlaudexTrack{{"name", std::string("Untitled")}, {"length", 40.5}});
    settle();
    ASSERT_EQ(server.requestsTo("/np").size(), 1u);
    // Missing fields keep their keys with empty values, and 40.5 is cut to 40.
    EXPECT_EQ(server.requestsTo("/np")[0].body, "s=sid1&a=&t=Untitled&l=40&b=&n=&m=");
}

TEST_F(PlaudexTrackCycle, JudgesPausesAndStops)
{
    struct Step {
        char action; // p play, z pause, r resume, s stop, n play nothing
        double at;
    };
    struct Case {
        const char* what;
        std::int64_t length;
        std::vector<Step> steps;
        bool submitted;
    };
    // Played time is stop minus start minus closed pauses. A 600 s track needs 240: 300 - 200 =
    // 100 fails, 440 - 200 = 240 passes. In the double pause only 20 to 30 is closed, so 100 - 10
    // = 90 just meets half of 180; counting the pause from 10 as well would fall short.
    const Case cases[] = {
        {"paused 60 to 260, stopped at 300",
         600,
         {{'p', 0}, {'z', 60}, {'r', 260}, {'s', 300}},
         false},
        {"paused 60 to 260, stopped at 440",
         600,
         {{'p', 0}, {'z', 60}, {'r', 260}, {'s', 440}},
         true},
        {"paused at once, stopped later", 60, {{'p', 0}, {'z', 0}, {'s', 100}}, false},
        {"stopping closes the pause", 100, {{'p', 0}, {'z', 60}, {'s', 100}}, true},
        {"second pause: only the last is closed",
         180,
         {{'p', 0}, {'z', 10}, {'z', 20}, {'r', 30}, {'s', 100}},
         true},
        {"resume while not paused changes nothing", 100, {{'p', 0}, {'r', 40}, {'s', 50}}, true},
        {"pause with no track changes nothing", 100, {{'z', 0}, {'p', 10}, {'s', 60}}, true},
        {"playing the next track judges this one", 60, {{'p', 0}, {'p', 30}}, true},
        {"playing nothing only stops", 60, {{'p', 0}, {'n', 30}}, true},
        {"29 seconds never count", 29, {{'p', 0}, {'s', 29}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // connect waits for "scrobblerReady sid1", and a line left from the last case would end
        // that wait too early.
        recorder.events.clear();
        scrobbler.reset();
        connect();
        // The server keeps the requests of earlier cases, so only the difference counts.
        const auto before = server.requestsTo("/submit").size();
        for (const auto& step : c.steps) {
            // Times count from the clock's start, so every case begins at 10000 again and the
            // clock may run back between cases.
            clock->setSeconds(10000 + step.at);
            switch (step.action) {
            case 'p':
                scrobbler->playTrack(track("Song", c.length));
                break;
            case 'z':
                scrobbler->pause();
                break;
            case 'r':
                scrobbler->resume();
                break;
            case 's':
                scrobbler->stop();
                break;
            case 'n':
                scrobbler->playTrack(std::nullopt);
                break;
            }
        }
        settle();
        EXPECT_EQ(server.requestsTo("/submit").size() - before, c.submitted ? 1u : 0u);
    }
}

TEST_F(PlaudexTrackCycle, SendsNothingWhileUnconnected)
{
    createScrobbler();
    scrobbler->playTrack(track("Song", 300));
    EXPECT_EQ(scrobbler->exchangesInFlight(), 0u);
    clock->advance(300s);
    scrobbler->stop();
    EXPECT_EQ(scrobbler->exchangesInFlight(), 0u);
    EXPECT_EQ(scrobbler->queuedRequestCount(), 1u) << "the play waits for a session";

    // A track started before the session opened gets its notice when it opens.
    scrobbler->playTrack(track("Earlier", 300));
    // connect keeps the scrobbler, so the queued "Song" goes out on login along with the notice
    // for "Earlier", and both are done when it returns.
    connect();
    clock->advance(300s);
    scrobbler->stop();
    EXPECT_EQ(scrobbler->exchangesInFlight(), 1u);
    settle();
    // "Song" got no notice, neither when it started nor later.
    ASSERT_EQ(server.requestsTo("/np").size(), 1u);
    EXPECT_NE(server.requestsTo("/np")[0].body.find("t=Earlier"), std::string::npos);
    ASSERT_EQ(server.requestsTo("/submit").size(), 2u);
    EXPECT_NE(server.requestsTo("/submit")[0].body.find("t[0]=Song"), std::string::npos);
    EXPECT_NE(server.requestsTo("/submit")[1].body.find("t[0]=Earlier"), std::string::npos);
}
