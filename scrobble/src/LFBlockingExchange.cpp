/*
 * Runs one transfer to its end on the calling thread and turns both libcurl errors and exceptions
 * into a failed outcome.
 */
#include "LFBlockingExchange.h"

#include "LFCurlEasy.h"

#include <exception>

LFExchangeOutcome performBlockingExchange(const LFRequest& request,
                                          std::chrono::milliseconds timeout)
{
    LFExchangeOutcome outcome;
    try {
        // A redirect's body is cleared when the next response begins, so only the last one is
        // kept.
        LFCurlEasy transfer(
            request, timeout, [&outcome] { outcome.body.clear(); },
            [&outcome](std::string_view data) { outcome.body.append(data); });
        const CURLcode result = curl_easy_perform(transfer.handle());
        if (result != CURLE_OK) {
            outcome.failed = true;
            outcome.body.clear();
            outcome.failure = transfer.failureDescription(result);
        }
    } catch (const std::exception& error) {
        outcome.failed = true;
        outcome.body.clear();
        outcome.failure = error.what();
    }
    return outcome;
}
