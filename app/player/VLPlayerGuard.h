#pragma once

#include "log/VLLog.h"

#include <exception>

// The player bridge's protected block: runs `body`; an error raised by the player is logged at
// level 0 ("Error: " and its description) and `neutral` answered instead.
template<typename T, typename F> T VLGuarded(T neutral, F&& body)
{
    try {
        return body();
    } catch (const std::exception& e) {
        VLLog(0, QString::fromUtf8(e.what()));
        return neutral;
    }
}

template<typename F> void VLGuardedVoid(F&& body)
{
    try {
        body();
    } catch (const std::exception& e) {
        VLLog(0, QString::fromUtf8(e.what()));
    }
}

// A plain request: the scripting channel answers a failed one with an empty or zero value.
template<typename T, typename F> T VLPlain(T empty, F&& body)
{
    try {
        return body();
    } catch (const std::exception&) {
        return empty;
    }
}
