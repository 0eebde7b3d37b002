#pragma once

#include "LFRequest.h"

#include <chrono>
#include <optional>
#include <string>

/// What a blocking exchange ended with: the last response's body, or a transport failure.
struct LFExchangeOutcome {
    bool failed = false;
    /// Body of the last response (any HTTP status); empty when failed.
    std::string body;
    /// Readable failure description; empty unless failed.
    std::string failure;
};

/// Sends the request on the calling thread and waits for the outcome, at most `timeout`.
LFExchangeOutcome performBlockingExchange(const LFRequest& request,
                                          std::chrono::milliseconds timeout);
