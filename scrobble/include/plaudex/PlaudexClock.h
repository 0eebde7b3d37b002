#pragma once

#include <chrono>
#include <memory>

/// The time source of a `Plaudex` session: handshake timestamps, track start times and the
/// played time of the qualifying rule all come from it. Called on the owner thread only.
class PlaudexClock
{
public:
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~PlaudexClock() = default;

    virtual TimePoint now() const = 0;

    /// The wall clock (std::chrono::system_clock), shared by every session that is given none.
    static std::shared_ptr<PlaudexClock> system();
};
