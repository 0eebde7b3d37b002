#pragma once

#include <functional>

// A stretch in which the main thread runs a loop of its own or blocks: a modal panel or alert, a
// blocking fade, the launch sequence. Work that must not run under such a stretch (the terminate
// of VLApplication) waits with whenNoneOpen until the outermost one has ended.
//
// A session made with `cancel` can be ended early: cancelAll (the program must quit) calls it, and
// from then until every session has closed, isEnding() tells panels and alerts to return at once
// as if cancelled instead of showing. Sessions nest. Main thread only.
class VLModalSession
{
public:
    explicit VLModalSession(std::function<void()> cancel = {});
    ~VLModalSession();
    VLModalSession(const VLModalSession&) = delete;
    VLModalSession& operator=(const VLModalSession&) = delete;

    static bool isOpen();
    static bool isEnding();
    // Asks every open session that can be cancelled to end, innermost first.
    static void cancelAll();
    // Runs `work` once when the outermost session has ended; at once when none is open.
    static void whenNoneOpen(std::function<void()> work);

private:
    VLModalSession* mOuter;
    std::function<void()> mCancel;
};
