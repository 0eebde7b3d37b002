/*
 * Talks to the X server over Qt's own xcb connection to find the tray host, ask it to take a
 * window, and measure windows in Qt's coordinates. Queries wait for the server's reply and nothing
 * is kept between calls, so a tray host that starts or quits is noticed at the next call. The
 * availability check and the dock request share one owner lookup, and the request looks the owner
 * up again rather than rely on an earlier check.
 */
#include "VLXEmbedTray.h"

#include <QApplication>
#include <QScreen>
#include <QSet>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xproto.h>

namespace
{
constexpr uint32_t kSystemTrayRequestDock = 0;
constexpr uint32_t kXEmbedVersion = 0;
constexpr uint32_t kXEmbedMapped = 1;

// Null before the application object exists and on platforms other than X11, such as Wayland. The
// connection belongs to Qt and must not be closed here.
xcb_connection_t* connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The screen number of $DISPLAY (":0.1" is screen 1), 0 when it names none.
int screenNumber()
{
    const char* display = std::getenv("DISPLAY");
    if (!display)
        return 0;
    // Starting from the last colon keeps the dots of a host name from being taken for the one
    // before the screen number.
    const char* colon = std::strrchr(display, ':');
    const char* dot = colon ? std::strchr(colon, '.') : nullptr;
    return dot ? std::atoi(dot + 1) : 0;
}

// The 0 lets the server create a name it doesn't know yet, so XCB_ATOM_NONE means that the request
// itself failed. Replies are allocated with malloc, hence free as the deleter.
xcb_atom_t atom(xcb_connection_t* c, const QByteArray& name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.constData()),
                              nullptr),
        &std::free);
    return reply ? reply->atom : XCB_ATOM_NONE;
}

xcb_window_t trayOwner(xcb_connection_t* c)
{
    // For screen 1 the name is _NET_SYSTEM_TRAY_S1.
    const xcb_atom_t selection =
        atom(c, QByteArrayLiteral("_NET_SYSTEM_TRAY_S") + QByteArray::number(screenNumber()));
    if (selection == XCB_ATOM_NONE)
        return XCB_WINDOW_NONE;
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr),
        &std::free);
    return reply ? reply->owner : XCB_WINDOW_NONE;
}
} // namespace

bool VLXEmbedTray::isAvailable()
{
    xcb_connection_t* c = connection();
    return c && trayOwner(c) != XCB_WINDOW_NONE;
}

bool VLXEmbedTray::requestDock(QWidget* window)
{
    xcb_connection_t* c = connection();
    if (!c || !window)
        return false;
    const xcb_window_t owner = trayOwner(c);
    if (owner == XCB_WINDOW_NONE)
        return false;
    // winId() creates the native window if there is none yet; the host needs its id.
    const auto id = xcb_window_t(window->winId());
    // The host maps the window itself once it is embedded.
    const xcb_atom_t info = atom(c, QByteArrayLiteral("_XEMBED_INFO"));
    // Set before the request is sent, so that the host finds the version and the mapped flag when
    // it looks at the window.
    const uint32_t infoData[] = {kXEmbedVersion, kXEmbedMapped};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, info, info, 32, 2, infoData);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = owner;
    message.type = atom(c, QByteArrayLiteral("_NET_SYSTEM_TRAY_OPCODE"));
    message.data.data32[0] = XCB_CURRENT_TIME;
    message.data.data32[1] = kSystemTrayRequestDock;
    message.data.data32[2] = id;
    // With an empty event mask the server delivers the message to the client that created the
    // owner window.
    xcb_send_event(c, 0, owner, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    // xcb only queues requests, so without the flush the message could sit in the buffer. True
    // means that the request was sent, not that the host embedded the window.
    xcb_flush(c);
    return true;
}

QRect VLXEmbedTray::frameOnScreen(const QWidget* window)
{
    xcb_connection_t* c = connection();
    // Unlike winId(), internalWinId() doesn't create a native window just to measure it.
    if (!c || !window || !window->internalWinId())
        return QRect();
    const auto id = xcb_window_t(window->internalWinId());
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr), &std::free);
    if (!geometry)
        return QRect();
    // The geometry's own x and y are relative to the parent, which for a docked window belongs to
    // the host, so the window's corner 0, 0 is translated to the root instead.
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, geometry->root, 0, 0),
                                        nullptr),
        &std::free);
    if (!origin)
        return QRect();
    // Qt's coordinates are the window server's divided by the device pixel ratio.
    const qreal ratio = window->devicePixelRatioF();
    // At ratio 2 an origin of 3000, 40 and a size of 48 by 48 become 1500, 20 and 24 by 24;
    // fractions are cut off.
    return QRect(QPoint(int(origin->dst_x / ratio), int(origin->dst_y / ratio)),
                 QSize(int(geometry->width / ratio), int(geometry->height / ratio)));
}

QRect VLXEmbedTray::panelFrameAt(const QPoint& point)
{
    xcb_connection_t* c = connection();
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!c || !screen)
        return QRect();
    const qreal ratio = screen->devicePixelRatio();
    const QPoint native(int(point.x() * ratio), int(point.y() * ratio));
    // The program's own windows are passed over, so that a popup lying on the panel doesn't hide
    // it from the search.
    QSet<xcb_window_t> own;
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (widget->internalWinId())
            own.insert(xcb_window_t(widget->internalWinId()));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &std::free);
    if (!tree)
        return QRect();
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    // Children come bottom to top: the first one from the end that holds the point is on top.
    for (int i = xcb_query_tree_children_length(tree.get()) - 1; i >= 0; --i) {
        const xcb_window_t window = children[i];
        if (own.contains(window))
            continue;
        // A window can vanish after the tree was read; its reply is then null and it is skipped.
        // Unmapped and input-only windows show nothing, so they can't cover the panel.
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr),
            &std::free);
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
            attributes->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT)
            continue;
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
        if (!geometry)
            continue;
        // Children of the root are placed relative to the root, so the frame compares directly
        // with the native point.
        const QRect frame(geometry->x, geometry->y, geometry->width, geometry->height);
        if (!frame.contains(native))
            continue;
        const QRect whole = screen->geometry();
        const QRect logical(QPoint(int(frame.x() / ratio), int(frame.y() / ratio)),
                            QSize(int(frame.width() / ratio), int(frame.height() / ratio)));
        // On a screen of 1920 by 1080 a bar 135 high passes (135 * 8 = 1080) and one 136 high
        // doesn't; an upright bar passes up to 240 wide.
        const bool strip =
            logical.height() * 8 <= whole.height() || logical.width() * 8 <= whole.width();
        // The search ends here even when the window is no strip: a panel further down is covered
        // at this point.
        return strip ? logical : QRect();
    }
    return QRect();
}
