/*
 * Turns a level and a click-through choice into Qt window flags, then shows, stacks, hides and
 * fades the window. The click-through state lives both in a widget attribute and in a window flag,
 * and the two are changed together. Opacity is remembered even while the window is hidden, but the
 * window system is flushed only when it is visible.
 */
#include "VLDisplayWindow.h"

#include "desktop/VLWindowSystem.h"
#include "desktop/VLWindowSystemFlush.h"

#include <QGuiApplication>
#include <QWindow>

VLDisplayWindow::VLDisplayWindow(const QRect& contentRect, Level level, bool clickThrough,
                                 QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                          Qt::NoDropShadowWindowHint),
      mLevel(level), mIgnoresMouse(clickThrough)
{
    setWindowFlag(level == Level::Above ? Qt::WindowStaysOnTopHint : Qt::WindowStaysOnBottomHint);
    setWindowFlag(Qt::WindowTransparentForInput, clickThrough);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents, clickThrough);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(contentRect);
}

void VLDisplayWindow::bypassWindowManager()
{
    setWindowFlag(Qt::X11BypassWindowManagerHint);
}

void VLDisplayWindow::orderBackWindow()
{
    // Read before show(), since afterwards the window would count as visible and be raised
    // needlessly.
    const bool wasVisible = isVisible();
    if (!wasVisible)
        show();
    if (mLevel == Level::Desktop)
        lower();
    else if (wasVisible)
        raise(); // a window just shown is on top already
}

void VLDisplayWindow::orderOutWindow()
{
    hide();
}

void VLDisplayWindow::setIgnoresMouseEvents(bool ignores)
{
    if (ignores == mIgnoresMouse)
        return;
    mIgnoresMouse = ignores;
    // The attribute makes Qt skip the widget for mouse events; the flag below makes the native
    // window let input through.
    setAttribute(Qt::WA_TransparentForMouseEvents, ignores);
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowTransparentForInput, ignores);
    // Told to the native window directly: QWidget::setWindowFlags would hide the window.
    overrideWindowFlags(flags);
    if (QWindow* window = windowHandle())
        window->setFlags(flags);
}

void VLDisplayWindow::setAlphaValue(double alpha)
{
    mAlpha = alpha;
    VLWindowSystem::setWindowOpacity(this, alpha);
    if (isVisible())
        VLFlushWindowSystem();
}

void VLDisplayWindow::display()
{
    repaint();
    if (isVisible())
        VLFlushWindowSystem();
}
