/*
 * Builds the handshake URL and the form bodies for now-playing notices and submissions. Track
 * values are looked up by key and turned into text; an absent value leaves its field empty, or 0
 * for the length, so the set of fields stays the same. Both bodies begin with the session field,
 * which withSessionID() replaces when a queued submission is sent under a newer session.
 */
#include "PlaudexRequests.h"

#include "LFURLAdditions.h"
#include "PlaudexText.h"

namespace
{

std::string escapedText(const PlaudexTrack& track, const char* key)
{
    const PlaudexValue* value = trackValue(track, key);
    return value ? urlReadyString(textForm(*value)) : std::string();
}

std::string plainText(const PlaudexTrack& track, const char* key)
{
    const PlaudexValue* value = trackValue(track, key);
    return value ? textForm(*value) : std::string();
}

std::string lengthText(const PlaudexTrack& track)
{
    const PlaudexValue* value = trackValue(track, "length");
    return std::to_string(value ? integerValue(*value) : 0);
}

} // namespace

std::string handshakeURL(const std::string& base, const std::string& clientID,
                         const std::string& version, const std::string& user,
                         std::int64_t timestamp, const std::string& token)
{
    std::string url = base;
    // Trailing slashes are dropped because "/?" is added next: a base with one, several or none
    // gives the same URL.
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url + "/?hs=true&p=1.2&c=" + clientID + "&v=" + version + "&u=" + user +
           "&t=" + std::to_string(timestamp) + "&a=" + token;
}

std::string nowPlayingBody(const std::string& sessionID, const PlaudexTrack& track)
{
    return "s=" + urlReadyString(sessionID) + "&a=" + escapedText(track, "artist") +
           "&t=" + escapedText(track, "name") + "&l=" + lengthText(track) +
           "&b=" + escapedText(track, "album") + "&n=" + plainText(track, "number") +
           "&m=" + escapedText(track, "mbID");
}

std::string submissionBody(const std::string& sessionID, const PlaudexTrack& track,
                           std::int64_t startTime)
{
    // Each body carries a single track, hence index 0 throughout. The start time is in whole
    // seconds since the epoch.
    return "s=" + urlReadyString(sessionID) + "&a[0]=" + escapedText(track, "artist") +
           "&t[0]=" + escapedText(track, "name") + "&i[0]=" + std::to_string(startTime) +
           "&o[0]=P&r[0]=&l[0]=" + lengthText(track) + "&b[0]=" + escapedText(track, "album") +
           "&n[0]=" + plainText(track, "number") + "&m[0]=" + escapedText(track, "mbID");
}

std::string withSessionID(const std::string& body, const std::string& sessionID)
{
    // A body that does not start with the session field is returned unchanged.
    if (!body.starts_with("s="))
        return body;
    // Escaping turns "&" into "%26", so the first "&" ends the old identifier: "s=old&a[0]=X" with
    // "new" becomes "s=new&a[0]=X". An empty identifier, from a track stopped without a session,
    // is filled in the same way.
    const auto end = body.find('&');
    const std::string rest = end == std::string::npos ? std::string() : body.substr(end);
    return "s=" + urlReadyString(sessionID) + rest;
}
