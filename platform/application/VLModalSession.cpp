/*
 * Keeps the open sessions as a chain through mOuter, with the innermost in a static state shared
 * by all of them. Sessions must close in the reverse order of opening, as stack objects do,
 * because each destructor puts its own outer session back.
 */
#include "VLModalSession.h"

#include <vector>

namespace
{

// The main thread's sessions: the innermost open one and the work waiting for none to be open.
struct Sessions {
    VLModalSession* innermost = nullptr;
    bool ending = false;
    std::vector<std::function<void()>> waiting;
};

Sessions& sessions()
{
    static Sessions state;
    return state;
}

} // namespace

VLModalSession::VLModalSession(std::function<void()> cancel)
    : mOuter(sessions().innermost), mCancel(std::move(cancel))
{
    sessions().innermost = this;
}

VLModalSession::~VLModalSession()
{
    Sessions& state = sessions();
    state.innermost = mOuter;
    if (state.innermost)
        return;
    // Cleared before the waiting work runs, so that work can show alerts again.
    state.ending = false;
    std::vector<std::function<void()>> waiting;
    // The list is taken out first: work that opens and closes a session of its own comes through
    // this destructor again and must not change the list being walked.
    waiting.swap(state.waiting);
    for (auto& work : waiting)
        work();
}

bool VLModalSession::isOpen()
{
    return sessions().innermost != nullptr;
}

bool VLModalSession::isEnding()
{
    return sessions().ending;
}

void VLModalSession::cancelAll()
{
    Sessions& state = sessions();
    if (!state.innermost)
        return;
    // Set only while a session is open, since closing the outermost one is what clears it.
    state.ending = true;
    for (VLModalSession* session = state.innermost; session; session = session->mOuter)
        if (session->mCancel)
            session->mCancel();
}

void VLModalSession::whenNoneOpen(std::function<void()> work)
{
    if (!isOpen()) {
        work();
        return;
    }
    sessions().waiting.push_back(std::move(work));
}
