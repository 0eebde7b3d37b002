#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <plaudex/PlaudexClock.h>
#include <plaudex/PlaudexDelegate.h>
#include <plaudex/PlaudexExecutor.h>
#include <plaudex/PlaudexSettings.h>
#include <plaudex/PlaudexTrack.h>
#include <string>
#include <vector>

class LFResponder;
class PlaudexQueueFile;
struct LFRequest;
struct PlaudexPauseRecord;

/// A scrobble session: the client side of the Audioscrobbler 1.2 protocol (handshake,
/// now-playing notices, submissions of tracks that played long enough), with a retry queue.
///
/// No play is lost to the session's state: a track that qualifies becomes a queued submission
/// whether or not a session is open, and the queue goes out, oldest first, after the next OK
/// handshake. A handshake that fails or cannot reach the service is tried again by itself after
/// 1 minute, then 2, 4 ... up to 120 minutes (timed by the clock's `wakeAt`); one refused with
/// BADAUTH, BANNED or BADTIME is not, until the host logs in again.
///
/// Threads: create, use and destroy it on one thread, the owner thread. Network exchanges run on
/// a thread of the library; their outcomes, and every delegate callback, are delivered on the
/// owner thread through the executor given at construction. Only `endSession` blocks, for at
/// most `PlaudexSettings::endSessionTimeout`, when it submits the last track.
///
/// Destroying the session cancels the exchanges still in flight; it does not end the session.
/// Submissions not yet acknowledged stay in the queue file, when there is one.
class Plaudex
{
public:
    /// `executor` must not be null (throws std::invalid_argument). Reads the queue file back
    /// when the settings name one.
    explicit Plaudex(std::shared_ptr<PlaudexExecutor> executor, PlaudexSettings settings = {});
    ~Plaudex();

    /// The library's version, "major.minor.patch".
    static std::string libraryVersion();

    Plaudex(const Plaudex&) = delete;
    Plaudex& operator=(const Plaudex&) = delete;

    /// Replaces the delegate (a copy is held). A default-constructed one means no delegate.
    void setDelegate(PlaudexDelegate delegate);
    const PlaudexDelegate& delegate() const noexcept { return delegate_; }

    /// Client identifier and version sent in the handshake ("tst" and "1.0" until set).
    void setClientID(const std::string& clientID, const std::string& version);

    /// Starts a handshake. With a user name, the name and password are stored first; without
    /// one, the stored ones are used. An open session stays open until the reply arrives.
    /// A waiting retry is superseded by it.
    void loginWithUsername(const std::optional<std::string>& username,
                           const std::optional<std::string>& password);

    /// The track that starts playing now (a copy is kept); the previous one is judged first.
    /// With no track, only stops. Sends a now-playing notice while a session is open, or as
    /// soon as one opens while the track still plays.
    void playTrack(const std::optional<PlaudexTrack>& track);

    /// The current track was paused / resumed.
    void pause();
    void resume();

    /// The current track ended or playback stopped: submits it when it qualifies (queues it
    /// while no session is open).
    void stop();

    /// Ends the session: submits a qualifying current track at once (blocking, bounded by the
    /// time-out; on failure, or with no session open, it is queued), then forgets the session
    /// and its credentials, stops the handshake retries and calls `sessionEnded`. A track that
    /// does not qualify yet goes on being timed and is judged when it stops.
    void endSession();

    /// Whether a session is open (an OK handshake and no invalid-session reply since).
    bool isConnected() const noexcept { return activeConnection; }
    /// Submissions waiting to be sent (after the next OK handshake, or sent again).
    std::size_t queuedRequestCount() const noexcept;
    /// Asynchronous exchanges begun and not yet finished or failed.
    std::size_t exchangesInFlight() const noexcept;

private:
    void _stopEndingSession(bool ending);
    void _sendRequestsInQueue();
    void _sessionEnded();
    void _connectionFailedOnRequest(const LFRequest& request);
    void _errorForLogging(const std::string& message);
    void _handshakeReceived(const std::optional<std::string>& reply, const LFRequest& request);
    void _nowPlayingPosted(const std::optional<std::string>& reply, const LFRequest& request);
    void _submissionPosted(const std::optional<std::string>& reply, const LFRequest& request);

    void submitBlocking(LFRequest request);
    void sendNowPlaying();
    void enqueue(LFRequest request);
    void startNewHandshakeAfterBadSession();
    void saveQueue();
    void retryLater();
    void cancelRetry();
    void retryDue(std::uint64_t generation);

    std::shared_ptr<PlaudexExecutor> executor;
    PlaudexSettings settings;
    std::shared_ptr<PlaudexClock> clock;

    std::unique_ptr<LFResponder> responder;
    std::string clientID = "tst";
    std::string version = "1.0";
    std::optional<std::string> sessionID;
    std::optional<std::string> nowPlaying;
    std::optional<std::string> submission;
    std::string user;
    std::string pass;
    bool activeConnection = false;
    bool waitingOnSessionEnd = false;
    PlaudexDelegate delegate_;
    bool trackPlaying = false;
    bool paused = false;
    std::optional<PlaudexTrack> trackDict;
    std::optional<PlaudexClock::TimePoint> startTime;
    std::vector<PlaudexPauseRecord> pauseTimes;
    bool secondBadSession = false;
    std::vector<LFRequest> requestQueue;

    // Submissions sent and not yet acknowledged, in sending order: kept in the queue file so
    // that a quit or a crash while they are in flight loses nothing.
    std::vector<LFRequest> unacknowledged;
    std::uint64_t nextRequestID = 1;
    std::unique_ptr<PlaudexQueueFile> queueFile;

    // Handshake retries: whether credentials were given since the session last ended, the wait
    // before the next retry, and the generation that tells the wanted alarm from stale ones.
    bool credentialsGiven = false;
    std::chrono::minutes retryDelay{1};
    std::uint64_t retryGeneration = 0;
    bool retryPending = false;
    // Alarms and the tasks they post hold a weak reference: they do nothing once this is gone.
    std::shared_ptr<Plaudex*> alive;
};
