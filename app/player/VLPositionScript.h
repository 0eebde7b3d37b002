#pragma once

class VLPlayerApplication;

// One of the player bridge's three position scripts: asks the player for the position, the
// current track's duration or their difference, in whole seconds read as a 32-bit integer. It
// answers 0 when the player is not running, is stopped, or anything fails.
class VLPositionScript
{
public:
    enum class Query { CurrentTime, Duration, RemainingTime };

    explicit VLPositionScript(Query query) : mQuery(query) {}

    int run(VLPlayerApplication& iTunes) const noexcept;

private:
    Query mQuery;
};
