// The session's side of the exchanges: reply handlers, failures and the request queue.

#include "LFRequest.h"
#include "LFResponder.h"
#include "PlaudexDelegateCall.h"
#include "PlaudexPauseRecord.h"
#include "PlaudexQueueFile.h"
#include "PlaudexRequests.h"
#include "PlaudexText.h"

#include <algorithm>
#include <exception>
#include <plaudex/Plaudex.h>
#include <syslog.h>

namespace
{

/// Line 1 of a reply; an absent reply has none and matches no status.
std::optional<std::string> statusLine(const std::optional<std::string>& reply)
{
    if (!reply)
        return std::nullopt;
    return splitLines(*reply).front();
}

bool isHTTPURL(const std::string& text)
{
    return text.starts_with("http://") || text.starts_with("https://");
}

} // namespace

void Plaudex::_sendRequestsInQueue()
{
    std::vector<LFRequest> snapshot;
    snapshot.swap(requestQueue);
    for (auto& request : snapshot) {
        if (sessionID && request.kind == LFRequest::Kind::Submission)
            request.body = withSessionID(request.body, *sessionID);
        if (submission && request.kind == LFRequest::Kind::Submission)
            request.url = *submission;
        unacknowledged.push_back(request);
    }
    saveQueue();
    for (const auto& request : snapshot) {
        responder->beginConnectionWithRequest(
            request, [this](const std::optional<std::string>& reply, const LFRequest& sent) {
                _submissionPosted(reply, sent);
            });
    }
}

void Plaudex::_connectionFailedOnRequest(const LFRequest& request)
{
    std::erase_if(unacknowledged, [&](const LFRequest& r) { return r.id == request.id; });
    // Only submissions go back in the queue: a stale handshake or now-playing notice sent again
    // later would open a new session behind the current one or announce a finished track.
    if (request.kind == LFRequest::Kind::Submission) {
        enqueue(request);
        saveQueue();
    }
    if (request.kind != LFRequest::Kind::NowPlaying)
        retryLater();
    if (waitingOnSessionEnd)
        _sessionEnded();
}

void Plaudex::_errorForLogging(const std::string& message)
{
    if (delegate_.scrobblerError) {
        PlaudexError error;
        error.localizedDescription = message;
        callDelegate(delegate_, &PlaudexDelegate::scrobblerError, error);
        return;
    }
    syslog(LOG_NOTICE, "%s", message.c_str());
}

void Plaudex::_handshakeReceived(const std::optional<std::string>& reply, const LFRequest&)
{
    callDelegate(delegate_, &PlaudexDelegate::handshakeResponseReceived, reply);
    const auto status = statusLine(reply);
    if (status == "OK") {
        const auto lines = splitLines(*reply);
        if (lines.size() < 4 || lines[1].empty() || !isHTTPURL(lines[2]) || !isHTTPURL(lines[3])) {
            callDelegate(delegate_, &PlaudexDelegate::handshakeResponseFailed, reply);
            retryLater();
            return;
        }
        sessionID = lines[1];
        nowPlaying = lines[2];
        submission = lines[3];
        activeConnection = true;
        const std::map<std::string, std::string> session{
            {"sessionID", lines[1]}, {"nowPlayingURL", lines[2]}, {"submissionURL", lines[3]}};
        cancelRetry();
        // The waits start afresh once the service has shown it works: at once when nothing
        // waits, otherwise with the first answered submission.
        if (requestQueue.empty())
            retryDelay = std::chrono::minutes(1);
        callDelegate(delegate_, &PlaudexDelegate::scrobblerReady, session);
        if (!requestQueue.empty() && activeConnection)
            _sendRequestsInQueue();
        if (trackPlaying && trackDict && activeConnection)
            sendNowPlaying();
    } else if (status == "BANNED" || status == "BADAUTH" || status == "BADTIME") {
        // Refusals that the same credentials, client or clock would meet again: no retry until
        // the host logs in again.
        cancelRetry();
        if (status == "BANNED")
            callDelegate(delegate_, &PlaudexDelegate::handshakeResponseBanned, reply);
        else if (status == "BADAUTH")
            callDelegate(delegate_, &PlaudexDelegate::handshakeResponseBadAuth, reply);
        // BADTIME is reported through handshakeResponseReceived only.
    } else {
        callDelegate(delegate_, &PlaudexDelegate::handshakeResponseFailed, reply);
        retryLater();
    }
}

void Plaudex::_nowPlayingPosted(const std::optional<std::string>& reply, const LFRequest&)
{
    const auto status = statusLine(reply);
    if (status == "OK") {
        secondBadSession = false;
        retryDelay = std::chrono::minutes(1);
        callDelegate(delegate_, &PlaudexDelegate::nowPlayingPosted, reply);
    } else if (status == "BADSESSION") {
        activeConnection = false;
        startNewHandshakeAfterBadSession();
    } else {
        callDelegate(delegate_, &PlaudexDelegate::nowPlayingFailed, reply);
    }
}

void Plaudex::_submissionPosted(const std::optional<std::string>& reply, const LFRequest& request)
{
    std::erase_if(unacknowledged, [&](const LFRequest& r) { return r.id == request.id; });
    const auto status = statusLine(reply);
    if (status == "OK") {
        saveQueue();
        secondBadSession = false;
        retryDelay = std::chrono::minutes(1);
        callDelegate(delegate_, &PlaudexDelegate::submissionPosted, reply);
    } else if (status == "BADSESSION") {
        activeConnection = false;
        enqueue(request);
        saveQueue();
        startNewHandshakeAfterBadSession();
    } else {
        enqueue(request);
        saveQueue();
        callDelegate(delegate_, &PlaudexDelegate::submissionFailed, reply);
        retryLater();
    }
    if (waitingOnSessionEnd)
        _sessionEnded();
}

void Plaudex::startNewHandshakeAfterBadSession()
{
    if (secondBadSession) {
        // The new session was declared invalid at once: wait before the next one.
        secondBadSession = false;
        retryLater();
        return;
    }
    secondBadSession = true;
    loginWithUsername(std::nullopt, std::nullopt);
}

void Plaudex::enqueue(LFRequest request)
{
    // Oldest first: a request sent again goes back to its place among the waiting ones.
    const auto place =
        std::upper_bound(requestQueue.begin(), requestQueue.end(), request.id,
                         [](std::uint64_t id, const LFRequest& queued) { return id < queued.id; });
    requestQueue.insert(place, std::move(request));
}

void Plaudex::saveQueue()
{
    if (!queueFile)
        return;
    std::vector<LFRequest> kept = unacknowledged;
    kept.insert(kept.end(), requestQueue.begin(), requestQueue.end());
    std::stable_sort(kept.begin(), kept.end(),
                     [](const LFRequest& a, const LFRequest& b) { return a.id < b.id; });
    try {
        queueFile->save(kept);
    } catch (const std::exception& error) {
        _errorForLogging(std::string("Could not save the scrobble queue: ") + error.what());
    }
}
