/*
 * Makes the asynchronous scrobbler run step by step on the test thread. Work posted to the
 * executor waits in a mutex-guarded queue until runPending or runUntil executes it, and time moves
 * only through the manual clock, which sets off due alarms as it goes. Callbacks end up as text
 * lines in the recorder. The fixture's connect and settle wait on those lines and on the count of
 * exchanges in flight.
 */
#include "PlaudexTestSupport.h"

#include <cstdlib>

void ManualExecutor::post(std::function<void()> task)
{
    {
        std::lock_guard lock(mutex);
        tasks.push_back(std::move(task));
    }
    posted.notify_all();
}

void ManualExecutor::runPending()
{
    std::deque<std::function<void()>> due;
    {
        std::lock_guard lock(mutex);
        // Swapping the queue out lets tasks run without the lock, so they can post more; those
        // wait for the next call.
        due.swap(tasks);
    }
    for (auto& task : due)
        task();
}

// The condition is checked again only after a task has run or the limit has passed, so one met on
// another thread goes unnoticed until then.
bool ManualExecutor::runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        std::unique_lock lock(mutex);
        if (!posted.wait_until(lock, deadline, [this] { return !tasks.empty(); }))
            return done();
        auto task = std::move(tasks.front());
        tasks.pop_front();
        // A task may call post, which takes this same non-recursive mutex.
        lock.unlock();
        task();
    }
    return true;
}

void ManualClock::setSeconds(double secondsSinceStart)
{
    // Counts from start, not from the current time, so it can also move the clock back.
    moveTo(TimePoint(std::chrono::seconds(start)) +
           std::chrono::duration_cast<TimePoint::duration>(
               std::chrono::duration<double>(secondsSinceStart)));
}

void ManualClock::wakeAt(TimePoint when, std::function<void()> alarm)
{
    alarms.emplace(when, std::move(alarm));
}

void ManualClock::moveTo(TimePoint time)
{
    // Set first, so each alarm sees the final time rather than its own due time.
    current = time;
    while (!alarms.empty() && alarms.begin()->first <= current) {
        auto alarm = std::move(alarms.begin()->second);
        // Erased before it runs, so an alarm can call wakeAt; one set for a time already reached
        // goes off in this same loop.
        alarms.erase(alarms.begin());
        alarm();
    }
}

PlaudexDelegate RecordingDelegate::delegate()
{
    auto reply = [this](const char* name) {
        return [this, name](const PlaudexDelegate::Reply& text) {
            events.push_back(std::string(name) + " " + text.value_or("(absent)"));
        };
    };
    PlaudexDelegate d;
    d.handshakeResponseReceived = reply("handshakeResponseReceived");
    d.scrobblerReady = [this](const std::map<std::string, std::string>& session) {
        events.push_back("scrobblerReady " + session.at("sessionID") + " " +
                         session.at("nowPlayingURL") + " " + session.at("submissionURL"));
    };
    d.handshakeResponseBanned = reply("handshakeResponseBanned");
    d.handshakeResponseBadAuth = reply("handshakeResponseBadAuth");
    d.handshakeResponseFailed = reply("handshakeResponseFailed");
    d.nowPlayingPosted = reply("nowPlayingPosted");
    d.nowPlayingFailed = reply("nowPlayingFailed");
    d.submissionPosted = reply("submissionPosted");
    d.submissionFailed = reply("submissionFailed");
    d.sessionEnded = [this] { events.push_back("sessionEnded"); };
    d.scrobblerError = [this](const PlaudexError& error) {
        if (onError)
            onError(error);
        events.push_back("scrobblerError " + error.domain + " " + std::to_string(error.code) + " " +
                         error.localizedDescription);
    };
    return d;
}

bool RecordingDelegate::has(const std::string& prefix) const
{
    return count(prefix) > 0;
}

std::size_t RecordingDelegate::count(const std::string& prefix) const
{
    std::size_t found = 0;
    for (const auto& event : events)
        found += event.rfind(prefix, 0) == 0 ? 1 : 0;
    return found;
}

PlaudexTest::PlaudexTest()
{
    // mkdtemp overwrites the X's in place, hence a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "plaudex-test-XXXXXX").string();
    home = ::mkdtemp(pattern.data());
    settings.handshakeURL = server.baseURL();
    settings.clock = clock;
    settings.requestTimeout = std::chrono::seconds(10);
    settings.endSessionTimeout = std::chrono::seconds(10);
    server.setDefault("/np", {200, "OK\n"});
    server.setDefault("/submit", {200, "OK\n"});
}

PlaudexTest::~PlaudexTest()
{
    scrobbler.reset();
    std::filesystem::remove_all(home);
}

void PlaudexTest::createScrobbler()
{
    // Ends the old session before the next is built; plain assignment would build the new one
    // while the old still lives.
    scrobbler.reset();
    scrobbler = std::make_unique<Plaudex>(executor, settings);
    scrobbler->setDelegate(recorder.delegate());
    scrobbler->setClientID("vlq", "0.1");
}

std::string PlaudexTest::okHandshake(const std::string& id) const
{
    return "OK\n" + id + "\n" + server.url("/np") + "\n" + server.url("/submit") + "\n";
}

void PlaudexTest::connect(const std::string& id)
{
    if (!scrobbler)
        createScrobbler();
    server.enqueue("/", okHandshake(id));
    scrobbler->loginWithUsername("alice", "secret pass");
    // The whole log is searched, so logging in again with an id already recorded needs the events
    // cleared first, or the old line ends the wait at once.
    ASSERT_TRUE(runUntil([&] { return recorder.has("scrobblerReady " + id); }));
    settle();
}

void PlaudexTest::settle()
{
    // Returns at once when nothing is in flight, leaving any queued tasks unrun.
    ASSERT_TRUE(runUntil([&] { return scrobbler->exchangesInFlight() == 0; }));
}

PlaudexTrack PlaudexTest::track(const std::string& name, std::int64_t length)
{
    return {{"artist", std::string("Artist")},
            {"name", name},
            {"album", std::string("Album")},
            {"length", length}};
}
