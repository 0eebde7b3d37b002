#pragma once

#include <functional>

/// Runs the library's work on the thread that owns a `Plaudex` session.
///
/// The host implements it: a Qt program posts each task to its main loop, a test queues the
/// tasks and drains them itself. `post` is called from the library's network thread (and may be
/// called from the owner thread); it must be thread-safe, must not run the task inside `post`,
/// and must run the tasks on the owner thread in the order they were posted. A task that runs
/// after its session object was destroyed does nothing, so pending tasks may simply be run or
/// dropped at any time later.
class PlaudexExecutor
{
public:
    virtual ~PlaudexExecutor() = default;

    virtual void post(std::function<void()> task) = 0;
};
