/*
 * Hands the requests buffered on Qt's X11 connection to the server, awaiting no reply.
 */
#include "VLWindowSystemFlush.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

void VLFlushWindowSystem()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->connection())
        xcb_flush(x11->connection());
}
