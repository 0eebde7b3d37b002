#pragma once

#include <functional>
#include <map>
#include <optional>
#include <plaudex/PlaudexError.h>
#include <string>

/// The callbacks a `Plaudex` session reports its outcomes to. Every one is optional: a slot
/// left empty is a callback the delegate does not answer, and the library skips it (for
/// `scrobblerError` it then writes the message to the system log instead).
///
/// Every callback runs on the session's owner thread. Its arguments are valid during the call
/// only. A reply text is absent (std::nullopt) when the server's reply was not valid UTF-8.
/// A callback may call the session's public operations, but must not destroy the session.
struct PlaudexDelegate {
    using Reply = std::optional<std::string>;
    using ReplyCallback = std::function<void(const Reply& reply)>;

    /// Every handshake reply, whole, before it is parsed.
    ReplyCallback handshakeResponseReceived;
    /// An OK handshake reply was stored. Keys: "sessionID", "nowPlayingURL", "submissionURL".
    std::function<void(const std::map<std::string, std::string>& session)> scrobblerReady;
    /// The handshake reply's first line was "BANNED".
    ReplyCallback handshakeResponseBanned;
    /// The handshake reply's first line was "BADAUTH".
    ReplyCallback handshakeResponseBadAuth;
    /// The handshake reply was none of OK, BANNED, BADAUTH, BADTIME (or an OK reply without a
    /// session identifier and two http(s) URLs).
    ReplyCallback handshakeResponseFailed;
    /// A now-playing reply's first line was "OK".
    ReplyCallback nowPlayingPosted;
    /// A now-playing reply's first line was neither "OK" nor "BADSESSION".
    ReplyCallback nowPlayingFailed;
    /// A submission reply's first line was "OK".
    ReplyCallback submissionPosted;
    /// A submission reply's first line was neither "OK" nor "BADSESSION".
    ReplyCallback submissionFailed;
    /// The session was forgotten (end of session).
    std::function<void()> sessionEnded;
    /// An exchange failed without a reply (refused, timed out, unreachable...).
    std::function<void(const PlaudexError& error)> scrobblerError;
};
