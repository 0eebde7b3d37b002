#pragma once

#include <QString>

// What the network and sleep monitor asks of its delegate (the scrobbling controller).
// Called on the main thread.
class VLNetworkDelegate
{
public:
    virtual ~VLNetworkDelegate() = default;

    // Appends a line to the delegate's log.
    virtual void log(const QString& message) = 0;
    // The network came up: read the credentials and log in when scrobbling is on. `sender` is
    // the delegate itself.
    virtual void setupScrobbler(const void* sender) = 0;
    // The network went away or the machine goes to sleep: end the scrobble session.
    virtual void endSession() = 0;
};
