#pragma once

#include <QString>
#include <vector>

// A scrobble service that speaks Audioscrobbler 1.2: its name and handshake address.
struct VLScrobbleService {
    QString name;
    QString handshakeURL;

    // Last.fm, Libre.fm and ListenBrainz, in the order the Last.fm box offers them.
    static const std::vector<VLScrobbleService>& known();
    // The name the status line uses for an address: a known service's, else the host's.
    static QString nameForURL(const QString& handshakeURL);
};
