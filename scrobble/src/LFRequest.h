#pragma once

#include <cstdint>
#include <string>

/// A prepared HTTP request: what the responder sends and hands back with the reply.
struct LFRequest {
    /// What the session built it for; the transport carries it untouched.
    enum class Kind { Handshake, NowPlaying, Submission };

    Kind kind = Kind::Submission;
    /// Set by the session to tell its requests apart; the transport carries it untouched.
    std::uint64_t id = 0;
    /// "GET" (no body) or "POST" (body sent as application/x-www-form-urlencoded).
    std::string method = "GET";
    std::string url;
    std::string body;
};
