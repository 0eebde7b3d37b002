#pragma once

#include "LFConnectionWorker.h"
#include "LFRequest.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <plaudex/PlaudexClock.h>
#include <plaudex/PlaudexExecutor.h>
#include <string>

/// What the responder tells its controller (the session that owns it), on the owner thread.
struct LFResponderController {
    /// First, when a connection fails: the request that failed.
    std::function<void(const LFRequest& request)> connectionFailedOnRequest;
    /// Then, a readable message "Uh oh, an error: <description> <failing URL>", the URL without
    /// its authentication token.
    std::function<void(const std::string& message)> errorForLogging;
};

/// The callback of one exchange: the reply text of the last response (absent when it is not
/// valid UTF-8), whatever its HTTP status, and the request that was sent.
using LFResponderCallback =
    std::function<void(const std::optional<std::string>& reply, const LFRequest& request)>;

/// Carries out the HTTP exchanges of a session asynchronously and hands each reply to the
/// callback given for its request, or reports a transport failure to the controller.
///
/// Owner thread only: every method, callback and controller call. The exchanges run on a worker
/// thread whose events come back through the executor. Destroying the responder cancels the
/// exchanges in flight; their callbacks never run.
class LFResponder
{
public:
    LFResponder(LFResponderController controller, std::shared_ptr<PlaudexExecutor> executor,
                std::shared_ptr<PlaudexClock> clock, std::chrono::milliseconds timeout);
    ~LFResponder();

    LFResponder(const LFResponder&) = delete;
    LFResponder& operator=(const LFResponder&) = delete;

    /// Starts the exchange and returns at once. An empty callback means `doNothing`.
    void beginConnectionWithRequest(const LFRequest& request, LFResponderCallback callback);

    /// The key under which `requests` holds the connection; empty when none does.
    std::string cIDForConnection(LFConnection connection) const;

    /// Exchanges begun and not yet finished or failed.
    std::size_t connectionsInFlight() const noexcept { return requests.size(); }

    void connectionDidReceiveResponse(LFConnection connection);
    void connectionDidReceiveData(LFConnection connection, const std::string& data);
    void connectionDidFinishLoading(LFConnection connection);
    void connectionDidFailWithError(LFConnection connection, const std::string& description,
                                    const std::string& failingURL);

    static void doNothing(const std::optional<std::string>&, const LFRequest&) {}

private:
    std::string connectionKey(const std::string& url) const;
    void forget(const std::string& key);
    void handle(const LFConnectionEvent& event);

    LFResponderController controller;
    std::shared_ptr<PlaudexClock> clock;

    // The four maps hold the same keys: a key enters all four when its connection begins and
    // leaves all four when it finishes or fails.
    std::map<std::string, std::string> responses;
    std::map<std::string, LFConnection> requests;
    std::map<std::string, std::map<std::string, LFResponderCallback>> properties;
    std::map<std::string, LFRequest> rObjects;

    // Tasks posted by the worker hold a weak reference: they do nothing once this is gone.
    std::shared_ptr<LFResponder*> alive;
    std::unique_ptr<LFConnectionWorker> worker;
};
