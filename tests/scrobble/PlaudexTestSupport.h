#pragma once

#include "TestHttpServer.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <plaudex/Plaudex.h>
#include <string>
#include <vector>

/// Queues the library's tasks; the test thread runs them in `runUntil`.
class ManualExecutor final : public PlaudexExecutor
{
public:
    void post(std::function<void()> task) override;

    /// Runs the tasks posted so far, without waiting for more.
    void runPending();

    /// Runs tasks until `done` holds; waits for new tasks at most `limit` in all.
    bool runUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::seconds(10));

private:
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<std::function<void()>> tasks;
};

/// A clock that moves only when told; its alarms go off, on the test thread, as it moves.
class ManualClock final : public PlaudexClock
{
public:
    /// 2008-03-01 13:05:09 UTC.
    static constexpr std::int64_t start = 1204376709;

    TimePoint now() const override { return current; }
    void wakeAt(TimePoint when, std::function<void()> alarm) override;
    void advance(std::chrono::milliseconds step) { moveTo(current + step); }
    void setSeconds(double secondsSinceStart);

    /// Alarms not gone off yet.
    std::size_t alarmsWaiting() const { return alarms.size(); }

private:
    void moveTo(TimePoint time);

    TimePoint current{std::chrono::seconds(start)};
    std::multimap<TimePoint, std::function<void()>> alarms;
};

/// A delegate that answers every callback and records each as one line, e.g.
/// "handshakeResponseReceived OK\n...", "scrobblerReady sid", "sessionEnded".
class RecordingDelegate
{
public:
    PlaudexDelegate delegate();

    std::vector<std::string> events;
    /// Runs inside scrobblerError, before the event is recorded.
    std::function<void(const PlaudexError&)> onError;

    bool has(const std::string& prefix) const;
    std::size_t count(const std::string& prefix) const;
};

/// A session against a test server, on a manual clock and a manual executor.
class PlaudexTest : public ::testing::Test
{
protected:
    PlaudexTest();
    ~PlaudexTest() override;

    /// Creates (or re-creates) the session; settings default to this fixture's server.
    void createScrobbler();
    /// "OK\n<id>\n<server>/np\n<server>/submit\n".
    std::string okHandshake(const std::string& id) const;
    /// Logs in as "alice" and waits for the session to be ready.
    void connect(const std::string& id = "sid1");
    /// Runs tasks until no exchange is in flight.
    void settle();
    bool runUntil(const std::function<bool()>& done) { return executor->runUntil(done); }

    static PlaudexTrack track(const std::string& name, std::int64_t length);

    TestHttpServer server;
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    RecordingDelegate recorder;
    PlaudexSettings settings;
    std::filesystem::path home;
    std::unique_ptr<Plaudex> scrobbler;
};
