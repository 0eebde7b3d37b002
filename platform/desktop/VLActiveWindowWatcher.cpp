/*
 * Keeps track of whether the X11 root window names one of the program's own windows as active, and
 * signals when that answer flips. The constructor looks up the root and its atoms, asks for the
 * root's property changes, takes a first answer and then installs the object as a native event
 * filter. From there each change of the watched property leads to a fresh read, compared with
 * mOurs. Without an X11 connection the constructor stops early and mRoot stays 0, which the
 * destructor and isSupported() take as not started.
 */
#include "VLActiveWindowWatcher.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace
{

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Waits for the server's reply. The 0 has the atom created when nobody has used the name yet, so
// it stays valid for a window manager that starts later.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;

// Reads at most 1024 four-byte units (4096 bytes). A missing property replies with format 0 and
// one of another type with no value, so callers check format and length before reading.
PropertyReply readProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    return PropertyReply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 1024), nullptr),
        &std::free);
}

} // namespace

VLActiveWindowWatcher::VLActiveWindowWatcher()
{
    xcb_connection_t* c = connection();
    if (!c)
        return;
    mRoot = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    mActiveAtom = atom(c, "_NET_ACTIVE_WINDOW");
    mSupportedAtom = atom(c, "_NET_SUPPORTED");
    // The root's property changes reach every client that asks for them; keep what Qt asked for.
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, mRoot), nullptr),
        &std::free);
    // The request below replaces this client's whole event mask on the root, hence the merge with
    // the present one.
    const uint32_t mask =
        (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, mRoot, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    // Read once the mask is in place: an earlier change is in this answer, a later one brings an
    // event.
    mOurs = isActiveWindowOurs();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

VLActiveWindowWatcher::~VLActiveWindowWatcher()
{
    if (mRoot && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool VLActiveWindowWatcher::isSupported() const
{
    xcb_connection_t* c = connection();
    if (!c || !mRoot)
        return false;
    const PropertyReply supported = readProperty(c, mRoot, mSupportedAtom, XCB_ATOM_ATOM);
    if (!supported || supported->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
    // The length is in bytes, so 12 bytes are 3 atoms.
    const int count = xcb_get_property_value_length(supported.get()) / 4;
    return std::find(atoms, atoms + count, mActiveAtom) != atoms + count;
}

bool VLActiveWindowWatcher::isActiveWindowOurs() const
{
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    const PropertyReply active = readProperty(c, mRoot, mActiveAtom, XCB_ATOM_WINDOW);
    if (!active || active->format != 32 || xcb_get_property_value_length(active.get()) < 4)
        return false;
    const xcb_window_t window =
        *static_cast<const xcb_window_t*>(xcb_get_property_value(active.get()));
    if (window == XCB_WINDOW_NONE)
        return false;
    // internalWinId() is 0 for a widget without a native window, where winId() would create one.
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (widget->internalWinId() && xcb_window_t(widget->internalWinId()) == window)
            return true;
    return false;
}

bool VLActiveWindowWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client: 156 & 0x7f is 28, the property
    // notification.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    if (notify->window != mRoot || notify->atom != mActiveAtom)
        return false;
    const bool ours = isActiveWindowOurs();
    // Going from one of the program's windows to another changes the property but not the answer,
    // so nothing is emitted.
    if (ours != mOurs) {
        mOurs = ours;
        emit activeWindowChanged(ours);
    }
    // False lets Qt handle the event as well.
    return false;
}
