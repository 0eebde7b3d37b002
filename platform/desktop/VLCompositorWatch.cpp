/*
 * Polls whether the X11 compositor selection has an owner and reports a change through a callback.
 * The constructor and the timer's check() share one query with three outcomes: yes, no and no
 * reply. No reply counts as compositing at the start and later leaves the last answer standing, so
 * a failed query never reports a change. Without an X11 connection no timer is made and the answer
 * stays true.
 */
#include "VLCompositorWatch.h"

#include "time/VLClock.h"
#include "time/VLTimer.h"

#include <QByteArray>
#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <xcb/xcb.h>

namespace
{

xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The screen number of $DISPLAY (":0.1" is screen 1); 0 when it names none.
int displayScreen()
{
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype colon = display.lastIndexOf(':');
    // Looked for after the last colon, so dots in a host name do not count: in "a.b:0.1" the colon
    // is at 3, the dot at 5, and the screen is 1.
    const qsizetype dot = display.indexOf('.', colon + 1);
    bool ok = false;
    const int screen = dot > colon && colon >= 0 ? display.mid(dot + 1).toInt(&ok) : 0;
    return ok ? screen : 0;
}

// The atom _NET_WM_CM_S<screen>, asked for once (the program has one connection); none when the
// connection does not answer.
xcb_atom_t compositorSelection(xcb_connection_t* connection)
{
    // XCB_ATOM_NONE also means not yet known, so a failed request is tried again at the next call.
    static xcb_atom_t selection = XCB_ATOM_NONE;
    if (selection != XCB_ATOM_NONE)
        return selection;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(displayScreen());
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 0, uint16_t(name.size()), name.data()),
                              nullptr),
        &std::free);
    if (atom)
        selection = atom->atom;
    return selection;
}

// Whether the compositor's selection has an owner; none when the connection does not answer.
std::optional<bool> compositingManagerRuns(xcb_connection_t* connection)
{
    const xcb_atom_t selection = compositorSelection(connection);
    if (selection == XCB_ATOM_NONE)
        return std::nullopt;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection),
                                      nullptr),
        &std::free);
    if (!owner)
        return std::nullopt;
    return owner->owner != XCB_NONE;
}

} // namespace

VLCompositorWatch::VLCompositorWatch(VLClock& clock, std::function<void(bool)> changed)
    : mChanged(std::move(changed))
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    // The first answer is only stored; the callback hears of later changes.
    mCompositing = compositingManagerRuns(connection).value_or(true);
    // The callback holds a bare `this`, so the destructor has to invalidate the timer.
    mTimer = clock.scheduledTimer(kInterval, true, [this](VLTimer&) { check(); });
}

VLCompositorWatch::~VLCompositorWatch()
{
    if (mTimer)
        mTimer->invalidate();
}

void VLCompositorWatch::check()
{
    xcb_connection_t* connection = x11Connection();
    const std::optional<bool> runs = connection ? compositingManagerRuns(connection) : std::nullopt;
    if (!runs || *runs == mCompositing)
        return;
    // Stored first, so isCompositing() already gives the new answer inside the callback.
    mCompositing = *runs;
    if (mChanged)
        mChanged(mCompositing);
}
