/*
 * Keeps one fixed table of services and finds a display name by looking up an address's host in
 * it.
 */
#include "VLScrobbleService.h"

#include <QUrl>

const std::vector<VLScrobbleService>& VLScrobbleService::known()
{
    static const std::vector<VLScrobbleService> services = {
        {QStringLiteral("Last.fm"), QStringLiteral("http://post.audioscrobbler.com")},
        {QStringLiteral("Libre.fm"), QStringLiteral("http://turtle.libre.fm")},
        {QStringLiteral("ListenBrainz"), QStringLiteral("http://proxy.listenbrainz.org")},
    };
    return services;
}

QString VLScrobbleService::nameForURL(const QString& handshakeURL)
{
    const QUrl url(handshakeURL);
    // Only hosts are compared, so another scheme, port or path still matches; an address without a
    // host gives an empty name.
    for (const VLScrobbleService& service : known())
        if (QUrl(service.handshakeURL).host() == url.host())
            return service.name;
    return url.host();
}
