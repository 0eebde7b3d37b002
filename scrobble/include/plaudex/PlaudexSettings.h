#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <plaudex/PlaudexClock.h>
#include <string>

/// What the host decides about a `Plaudex` session when it creates it.
struct PlaudexSettings {
    /// Base address of the handshake endpoint, scheme, host and optional port (and path):
    /// the handshake goes to this address followed by "/?hs=true&p=1.2&...".
    /// Libre.fm, ListenBrainz or a test server are reached by changing it.
    std::string handshakeURL = "http://post.audioscrobbler.com";

    /// File that keeps the submission queue across runs; empty keeps it in memory only.
    /// Written atomically whenever the queue changes, read back when the session is created.
    std::filesystem::path queueFile;

    /// Time-out of each asynchronous exchange (connecting included).
    std::chrono::milliseconds requestTimeout{60000};

    /// Time-out of the blocking final submission of `Plaudex::endSession`.
    std::chrono::milliseconds endSessionTimeout{10000};

    /// Time source; null means `PlaudexClock::system()`.
    std::shared_ptr<PlaudexClock> clock;
};
