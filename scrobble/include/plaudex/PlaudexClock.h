#pragma once

#include <chrono>
#include <functional>
#include <memory>

/// The time source of a `Plaudex` session: handshake timestamps, track start times, the played
/// time of the qualifying rule and the waits between handshake retries all come from it.
/// `now` and `wakeAt` are called on the owner thread only.
class PlaudexClock
{
public:
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~PlaudexClock() = default;

    virtual TimePoint now() const = 0;

    /// Calls `alarm` once, when `now()` has reached `when` (soon, when it already has). The
    /// alarm may be called on any thread and may outlive the session that asked for it: the
    /// session only hands work to its executor from it. There is no cancelling; the session
    /// ignores alarms it no longer wants.
    ///
    /// The default counts the difference to `now()` in real time on a thread of the library,
    /// which is right for any clock that runs at the wall clock's pace. A clock that moves
    /// otherwise (a test's manual clock) overrides it.
    virtual void wakeAt(TimePoint when, std::function<void()> alarm);

    /// The wall clock (std::chrono::system_clock), shared by every session that is given none.
    static std::shared_ptr<PlaudexClock> system();
};
