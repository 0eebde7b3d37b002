/*
 * Writes window-manager hints straight into a window's X11 properties. Each atom is looked up with
 * a round trip to the server, then the states are appended, the workspace is set and the requests
 * are flushed. A property whose own name has no atom is skipped.
 */
#include "VLDesktopLayer.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace
{

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

void VLPlaceOnDesktopLayer(QWidget* window)
{
    if (!window)
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    // winId() creates the native window if there is none yet; the properties need its id.
    const xcb_window_t id = xcb_window_t(window->winId());
    xcb_connection_t* connection = x11->connection();
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    // The append below passes a count of 4, which must match this list.
    const xcb_atom_t states[] = {atom(connection, "_NET_WM_STATE_BELOW"),
                                 atom(connection, "_NET_WM_STATE_STICKY"),
                                 atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                 atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    // Qt merges its own states into what the window holds when it maps it.
    if (state != XCB_ATOM_NONE)
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 4,
                            states);
    const xcb_atom_t desktop = atom(connection, "_NET_WM_DESKTOP");
    const uint32_t allDesktops = 0xFFFFFFFF;
    if (desktop != XCB_ATOM_NONE)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32,
                            1, &allDesktops);
    // The property changes wait in xcb's buffer until it is flushed.
    xcb_flush(connection);
}
