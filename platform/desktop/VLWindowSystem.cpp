/*
 * Answers which window system is in use and adapts opacity and logging to it. isWaylandSession()
 * and chosenPlatform() read only the environment and so work before the application object exists,
 * while isNativeWayland() asks for the platform Qt has loaded, and the opacity and log functions
 * rest on it.
 */
#include "VLWindowSystem.h"

#include "log/VLLog.h"

#include <QGuiApplication>
#include <QWidget>

bool VLWindowSystem::isWaylandSession()
{
    return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QString VLWindowSystem::chosenPlatform()
{
    // A variable set to an empty text counts as unset here.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !isWaylandSession() ||
        qEnvironmentVariableIsEmpty("DISPLAY"))
        return {};
    return QStringLiteral("xcb");
}

bool VLWindowSystem::isNativeWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool VLWindowSystem::hasWindowOpacity()
{
    return !isNativeWayland();
}

void VLWindowSystem::setWindowOpacity(QWidget* window, double opacity)
{
    if (window && hasWindowOpacity())
        window->setWindowOpacity(opacity);
}

void VLWindowSystem::logNativeWaylandLimits()
{
    static bool said = false;
    if (said || !isNativeWayland())
        return;
    // Set only once native Wayland is found, so an earlier call does not use up the message.
    said = true;
    VLSystemLog(QStringLiteral(
        "Native Wayland windows: the desktop places the desktop art, the floater, the bezel and "
        "the tray pop-up itself (the desktop art stays among the windows, not below them), and "
        "the displays show and go without a fade. With XWayland at hand (DISPLAY set) and "
        "QT_QPA_PLATFORM not set, Vellicor runs through XWayland, where they work in full"));
}
