#pragma once

#include <functional>

// Hands work to the main thread. The library sync worker uses it to give its results to the main
// thread; nothing else of the program leaves the main thread.
class VLMainThread
{
public:
    virtual ~VLMainThread() = default;
    // Any thread. Runs `task` on the main thread. With `waitUntilDone`, returns after it ran (at
    // once when called on the main thread).
    virtual void perform(std::function<void()> task, bool waitUntilDone) = 0;
};
