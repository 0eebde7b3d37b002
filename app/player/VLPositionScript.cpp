/*
 * Asks the player for the one value chosen at construction and converts it to whole seconds. The
 * player's state is checked before any other question, so a stopped player is not asked for its
 * current track.
 */
#include "VLPositionScript.h"

#include "VLPlayerApplication.h"
#include "VLPlayerTrack.h"

#include <cmath>
#include <cstdint>
#include <limits>

int VLPositionScript::run(VLPlayerApplication& iTunes) const noexcept
{
    try {
        if (!iTunes.isRunning() || iTunes.playerState() == VLPlayerState::Stopped)
            return 0;
        double value = 0;
        switch (mQuery) {
        case Query::CurrentTime:
            value = iTunes.playerPosition();
            break;
        case Query::Duration:
            value = iTunes.currentTrack()->duration();
            break;
        case Query::RemainingTime:
            value = iTunes.currentTrack()->duration() - iTunes.playerPosition();
            break;
        }
        // Casting NaN or a double outside the 32-bit range is undefined behaviour, so both are
        // turned away first. The cast then drops the fraction: 59.9 becomes 59.
        if (!std::isfinite(value) || value > std::numeric_limits<int32_t>::max() ||
            value < std::numeric_limits<int32_t>::min())
            return 0;
        return int32_t(value);
    } catch (...) {
        return 0;
    }
}
