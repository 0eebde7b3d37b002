/*
 * Adds the "skip" hints to a window's X11 state so that task bars and pagers leave it out. The
 * names are first turned into atoms by the X server, then appended to the window's state property.
 */
#include "VLTaskBarPresence.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace
{

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    // Asks the server and waits for its answer, one round trip per name. The 0 lets the server
    // create an atom that does not exist yet. The reply is allocated by xcb and has to be released
    // with free().
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : XCB_ATOM_NONE;
}

} // namespace

void VLSetShownInTaskBar(QWidget* window, bool shown)
{
    // Only hiding is done here; `shown` set to true does not take back hints set earlier.
    if (shown || !window)
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Null when Qt runs on another platform, such as Wayland.
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    const xcb_atom_t hints[] = {atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    if (state == XCB_ATOM_NONE || hints[0] == XCB_ATOM_NONE || hints[1] == XCB_ATOM_NONE)
        return;
    // Qt merges its own states into what the window holds when it maps it.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, xcb_window_t(window->winId()), state,
                        XCB_ATOM_ATOM, 32, 2, hints);
    // xcb buffers its requests; the flush sends the change without waiting for later traffic.
    xcb_flush(connection);
}
