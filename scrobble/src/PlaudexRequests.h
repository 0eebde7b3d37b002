#pragma once

#include <cstdint>
#include <plaudex/PlaudexTrack.h>
#include <string>

/// The Audioscrobbler 1.2 texts of the session. Pure functions, any thread.

/// base + "/?hs=true&p=1.2&c=<clientID>&v=<version>&u=<user>&t=<timestamp>&a=<token>", the
/// values inserted unchanged; a trailing "/" of the base is not doubled.
std::string handshakeURL(const std::string& base, const std::string& clientID,
                         const std::string& version, const std::string& user,
                         std::int64_t timestamp, const std::string& token);

/// "s=%@&a=%@&t=%@&l=%d&b=%@&n=%@&m=%@" for the track.
std::string nowPlayingBody(const std::string& sessionID, const PlaudexTrack& track);

/// "s=%@&a[0]=%@&t[0]=%@&i[0]=%d&o[0]=P&r[0]=&l[0]=%d&b[0]=%@&n[0]=%@&m[0]=%@" for the track
/// that started at `startTime` (whole seconds since 1970).
std::string submissionBody(const std::string& sessionID, const PlaudexTrack& track,
                           std::int64_t startTime);

/// The body with the value of its leading "s=" field replaced by the escaped session id;
/// a body without one is returned unchanged.
std::string withSessionID(const std::string& body, const std::string& sessionID);
