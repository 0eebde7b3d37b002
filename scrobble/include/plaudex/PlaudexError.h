#pragma once

#include <string>

/// An error handed to `PlaudexDelegate::scrobblerError`. Valid during the call only.
struct PlaudexError {
    std::string domain = "PlaudexErrorDomain";
    int code = 0;
    /// Readable message, e.g. "Uh oh, an error: Couldn't connect to server http://...".
    std::string localizedDescription;
};
