// The session's public operations: login, the track cycle and the end of a session.

#include "LFBlockingExchange.h"
#include "LFRequest.h"
#include "LFResponder.h"
#include "PlaudexDelegateCall.h"
#include "PlaudexPauseRecord.h"
#include "PlaudexQualifyingRule.h"
#include "PlaudexQueueFile.h"
#include "PlaudexRequests.h"
#include "PlaudexText.h"

#include <algorithm>
#include <plaudex/Plaudex.h>
#include <stdexcept>

namespace
{

// The credentials hold these until a login supplies real ones, and again once the session has
// ended.
constexpr const char* userPlaceholder = "storedUser";
constexpr const char* passwordPlaceholder = "storedPassword";

std::int64_t epochSeconds(PlaudexClock::TimePoint time)
{
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

} // namespace

Plaudex::Plaudex(std::shared_ptr<PlaudexExecutor> givenExecutor, PlaudexSettings givenSettings)
    : executor(std::move(givenExecutor)), settings(std::move(givenSettings)),
      clock(settings.clock ? settings.clock : PlaudexClock::system()), user(userPlaceholder),
      pass(passwordPlaceholder), alive(std::make_shared<Plaudex*>(this))
{
    if (!executor)
        throw std::invalid_argument("Plaudex needs an executor");
    LFResponderController controller{
        [this](const LFRequest& request) { _connectionFailedOnRequest(request); },
        [this](const std::string& message) { _errorForLogging(message); }};
    responder = std::make_unique<LFResponder>(std::move(controller), executor, clock,
                                              settings.requestTimeout);
    // With an empty path there is no queue file: saveQueue() then does nothing and the queue lives
    // in memory alone.
    if (!settings.queueFile.empty()) {
        queueFile = std::make_unique<PlaudexQueueFile>(settings.queueFile);
        for (auto& request : queueFile->load()) {
            if (request.kind != LFRequest::Kind::Submission)
                continue;
            // Loaded requests come without an id. Numbering them in file order, before new
            // requests take theirs, keeps them ahead of later tracks, because enqueue() sorts by
            // id.
            request.id = nextRequestID++;
            requestQueue.push_back(std::move(request));
        }
    }
}

Plaudex::~Plaudex()
{
    alive.reset();
}

std::string Plaudex::libraryVersion()
{
    return PLAUDEX_VERSION;
}

void Plaudex::setDelegate(PlaudexDelegate delegate)
{
    delegate_ = std::move(delegate);
}

void Plaudex::setClientID(const std::string& newClientID, const std::string& newVersion)
{
    clientID = newClientID;
    version = newVersion;
}

void Plaudex::loginWithUsername(const std::optional<std::string>& username,
                                const std::optional<std::string>& password)
{
    // Without a username the earlier credentials stay in use; the handshake that follows a bad
    // session relies on this. A username without a password sets an empty password.
    if (username) {
        user = *username;
        pass = password.value_or(std::string());
        credentialsGiven = true;
    }
    // A retry still waiting would otherwise start another handshake behind this one.
    cancelRetry();
    // Read once, because the URL must carry the same timestamp that the token is computed from.
    const std::int64_t t = epochSeconds(clock->now());
    LFRequest request;
    request.kind = LFRequest::Kind::Handshake;
    request.id = nextRequestID++;
    request.method = "GET";
    request.url = handshakeURL(settings.handshakeURL, clientID, version, user, t,
                               authenticationToken(pass, t));
    responder->beginConnectionWithRequest(
        request, [this](const std::optional<std::string>& reply, const LFRequest& sent) {
            _handshakeReceived(reply, sent);
        });
}

void Plaudex::playTrack(const std::optional<PlaudexTrack>& track)
{
    // The previous track is judged and, if it qualifies, queued or sent before its start time and
    // pauses are overwritten. An absent track therefore amounts to a plain stop.
    stop();
    if (!track)
        return;
    trackPlaying = true;
    startTime = clock->now();
    trackDict = *track;
    pauseTimes.clear();
    // Without a session no notice goes out now; _handshakeReceived() sends it if the track is
    // still playing when the session opens.
    if (activeConnection)
        sendNowPlaying();
}

void Plaudex::sendNowPlaying()
{
    LFRequest request;
    request.kind = LFRequest::Kind::NowPlaying;
    request.id = nextRequestID++;
    request.method = "POST";
    request.url = nowPlaying.value_or(std::string());
    request.body = nowPlayingBody(sessionID.value_or(std::string()), *trackDict);
    responder->beginConnectionWithRequest(
        request, [this](const std::optional<std::string>& reply, const LFRequest& sent) {
            _nowPlayingPosted(reply, sent);
        });
}

void Plaudex::pause()
{
    if (!trackPlaying)
        return;
    paused = true;
    pauseTimes.push_back({clock->now(), std::nullopt});
}

void Plaudex::resume()
{
    if (!trackPlaying || !paused)
        return;
    // Closes the pause opened last. Its length is subtracted from the played time when the track
    // is judged.
    paused = false;
    if (!pauseTimes.empty())
        pauseTimes.back().stop = clock->now();
}

void Plaudex::stop()
{
    _stopEndingSession(false);
}

void Plaudex::endSession()
{
    waitingOnSessionEnd = false;
    _stopEndingSession(true);
}

// Shared by stop() and endSession(). It judges the current track, clears its state, then sends or
// queues the submission, and resets the session last, because sending still needs the session's
// identifier and address.
void Plaudex::_stopEndingSession(bool ending)
{
    const auto now = clock->now();
    // A pause still open is closed in a copy. When the session ends but the track goes on,
    // pauseTimes must keep that pause open, so that resume() can close it at its real end.
    std::vector<PlaudexPauseRecord> pauses = pauseTimes;
    if (paused && !pauses.empty())
        pauses.back().stop = now;
    const bool qualifies =
        trackPlaying && trackDict && startTime &&
        trackQualifies(trackValue(*trackDict, "length"), *startTime, pauses, now);
    if (!trackPlaying || (ending && !qualifies)) {
        // At the end of a session a track that has not played long enough yet is kept: it goes
        // on playing, and is judged when it stops.
        if (ending)
            _sessionEnded();
        return;
    }
    trackPlaying = false;
    paused = false;

    std::optional<LFRequest> request;
    if (qualifies) {
        // Without a session the identifier and the address are empty: both are filled in from
        // the session that sends it.
        request.emplace();
        request->kind = LFRequest::Kind::Submission;
        request->id = nextRequestID++;
        request->method = "POST";
        request->url = submission.value_or(std::string());
        request->body =
            submissionBody(sessionID.value_or(std::string()), *trackDict, epochSeconds(*startTime));
    }
    // Released before anything is sent or reported: a delegate callback may start a new track.
    trackDict.reset();
    startTime.reset();
    pauseTimes.clear();

    // A qualifying track takes one of three ways: sent while the caller waits when the session is
    // ending, queued and sent at once during a session, or saved until a later handshake succeeds.
    if (request && ending && activeConnection) {
        submitBlocking(std::move(*request));
    } else if (request && activeConnection) {
        // Passing through the queue sends the requests already waiting along with this one, oldest
        // first.
        enqueue(std::move(*request));
        _sendRequestsInQueue();
    } else if (request) {
        enqueue(std::move(*request));
        saveQueue();
    }
    if (ending)
        _sessionEnded();
}

// Sends the last submission of a session and waits for the outcome, for at most the time passed
// from the settings. Afterwards the request is either acknowledged or back in the queue.
void Plaudex::submitBlocking(LFRequest request)
{
    // saveQueue() writes the unacknowledged requests too, so the file holds this one during the
    // exchange. If the process dies meanwhile, the next run loads it again.
    unacknowledged.push_back(request);
    saveQueue();
    const LFExchangeOutcome outcome = performBlockingExchange(request, settings.endSessionTimeout);
    std::erase_if(unacknowledged, [&](const LFRequest& r) { return r.id == request.id; });
    // Only a first line of exactly "OK" counts as accepted. A failed exchange, invalid UTF-8 or
    // another status puts the request back, to be sent with a later session.
    const bool posted =
        !outcome.failed && isValidUTF8(outcome.body) && splitLines(outcome.body)[0] == "OK";
    if (!posted)
        enqueue(std::move(request));
    saveQueue();
}

// Forgets the credentials and the session but leaves requestQueue alone, so waiting submissions go
// out after the next login. The delegate is told last: it may log in again from the callback
// without having the new state wiped.
void Plaudex::_sessionEnded()
{
    waitingOnSessionEnd = false;
    user = userPlaceholder;
    pass = passwordPlaceholder;
    credentialsGiven = false;
    cancelRetry();
    sessionID.reset();
    nowPlaying.reset();
    submission.reset();
    activeConnection = false;
    secondBadSession = false;
    callDelegate(delegate_, &PlaudexDelegate::sessionEnded);
}

std::size_t Plaudex::queuedRequestCount() const noexcept
{
    // Requests handed to the responder have left this queue, so they are not counted here.
    // exchangesInFlight() counts them, along with handshakes and now-playing notices.
    return requestQueue.size();
}

std::size_t Plaudex::exchangesInFlight() const noexcept
{
    return responder->connectionsInFlight();
}
