/*
 * Links each request to its reply: the worker reports events by connection number, and maps
 * sharing one text key hold the request, its callback and the growing body. Events cross from the
 * worker's thread to the owner thread through the executor, so the maps need no lock as long as
 * requests begin on that thread too. A connection ends in a finish that runs its callback or a
 * failure that tells the controller, and its entries are dropped.
 */
#include "LFResponder.h"

#include "LFURLAdditions.h"
#include "PlaudexText.h"

#include <cstdio>
#include <ctime>

LFResponder::LFResponder(LFResponderController controller,
                         std::shared_ptr<PlaudexExecutor> executor,
                         std::shared_ptr<PlaudexClock> clock, std::chrono::milliseconds timeout)
    : controller(std::move(controller)), clock(std::move(clock)),
      alive(std::make_shared<LFResponder*>(this))
{
    // Posted tasks hold a weak reference, so one that runs after the responder is gone does
    // nothing.
    std::weak_ptr<LFResponder*> self = alive;
    worker = std::make_unique<LFConnectionWorker>(
        [executor = std::move(executor), self](LFConnectionEvent event) {
            executor->post([self, event = std::move(event)] {
                if (auto responder = self.lock())
                    (*responder)->handle(event);
            });
        },
        timeout);
}

LFResponder::~LFResponder()
{
    alive.reset();
    // Stops the worker's thread; tasks it posts until then find the weak reference already
    // expired.
    worker.reset();
}

void LFResponder::beginConnectionWithRequest(const LFRequest& request, LFResponderCallback callback)
{
    const std::string key = connectionKey(request.url);
    // Calling an empty std::function would throw when the reply arrives.
    if (!callback)
        callback = &LFResponder::doNothing;
    // Events reach handle only through a later executor task, so none can arrive before the maps
    // below are filled.
    const LFConnection connection = worker->start(request);
    rObjects[key] = request;
    requests[key] = connection;
    responses[key].clear();
    properties[key] = {{"invocation", std::move(callback)}};
}

std::string LFResponder::cIDForConnection(LFConnection connection) const
{
    for (const auto& [key, value] : requests) {
        if (value == connection)
            return key;
    }
    // An empty key means the connection is unknown or already forgotten, and the event handlers
    // then ignore the event.
    return {};
}

void LFResponder::connectionDidReceiveResponse(LFConnection connection)
{
    const auto key = cIDForConnection(connection);
    if (!key.empty())
        responses[key].clear();
}

void LFResponder::connectionDidReceiveData(LFConnection connection, const std::string& data)
{
    const auto key = cIDForConnection(connection);
    if (!key.empty())
        responses[key] += data;
}

void LFResponder::connectionDidFinishLoading(LFConnection connection)
{
    const auto key = cIDForConnection(connection);
    if (key.empty())
        return;
    // Stays absent for a body that is not valid UTF-8; the callback runs all the same.
    std::optional<std::string> reply;
    if (isValidUTF8(responses[key]))
        reply = responses[key];
    // The callback may begin new connections, which would invalidate references into the maps.
    const LFResponderCallback callback = properties[key]["invocation"];
    const LFRequest request = rObjects[key];
    // The entries stay until the callback returns, so a connection it begins to the same URL
    // cannot take this key.
    callback(reply, request);
    forget(key);
}

void LFResponder::connectionDidFailWithError(LFConnection connection,
                                             const std::string& description,
                                             const std::string& failingURL)
{
    const auto key = cIDForConnection(connection);
    if (key.empty())
        return;
    const LFRequest request = rObjects[key];
    if (controller.connectionFailedOnRequest)
        controller.connectionFailedOnRequest(request);
    forget(key);
    if (controller.errorForLogging)
        controller.errorForLogging("Uh oh, an error: " + description + " " +
                                   urlWithoutToken(failingURL));
}

void LFResponder::handle(const LFConnectionEvent& event)
{
    switch (event.kind) {
    case LFConnectionEvent::Kind::Response:
        connectionDidReceiveResponse(event.connection);
        break;
    case LFConnectionEvent::Kind::Data:
        connectionDidReceiveData(event.connection, event.data);
        break;
    case LFConnectionEvent::Kind::Finished:
        connectionDidFinishLoading(event.connection);
        break;
    case LFConnectionEvent::Kind::Failed:
        connectionDidFailWithError(event.connection, event.data, event.failingURL);
        break;
    }
}

std::string LFResponder::connectionKey(const std::string& url) const
{
    const auto now = clock->now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[64];
    const std::size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    char millis[8];
    // A time before 1970 gives a negative remainder: -250 becomes 750, while 123 stays 123.
    std::snprintf(millis, sizeof millis, ":%03d", static_cast<int>((milliseconds + 1000) % 1000));
    const std::string base = url + "##" + std::string(stamp, length) + millis;

    // Two connections to one URL within a millisecond would share a key: number the later ones.
    std::string key = base;
    // With the base key taken, the second connection gets base#2 and the third base#3.
    for (int counter = 2; requests.count(key) != 0; ++counter)
        key = base + "#" + std::to_string(counter);
    return key;
}

void LFResponder::forget(const std::string& key)
{
    // The key must be the caller's own copy, since erasing from requests would destroy one that
    // refers into it.
    responses.erase(key);
    properties.erase(key);
    requests.erase(key);
    rObjects.erase(key);
}
