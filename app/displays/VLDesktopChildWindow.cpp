/*
 * Forwards left-button drags on the text window to the art view, in screen coordinates because the
 * two are separate windows. Without an art view the mouse handlers do nothing.
 */
#include "VLDesktopChildWindow.h"

#include "VLSkewedImageView.h"
#include "desktop/VLDesktopLayer.h"

#include <QMouseEvent>

VLDesktopChildWindow::VLDesktopChildWindow(const QRect& contentRect, bool movable)
    : VLDisplayWindow(contentRect, Level::Desktop, !movable)
{
    setWindowTitle(QStringLiteral("Desktop Art Info"));
    VLPlaceOnDesktopLayer(this);
    setAlphaValue(0.0);
    hide();
}

void VLDesktopChildWindow::mousePressEvent(QMouseEvent* event)
{
    // Only the drag goes to the art: a click on the text never brings up the panel.
    if (artView && event->button() == Qt::LeftButton)
        artView->mouseDown(event->globalPosition().toPoint(), Qt::NoModifier);
}

void VLDesktopChildWindow::mouseMoveEvent(QMouseEvent* event)
{
    // A move event has no button of its own, so the held buttons are tested here.
    if (artView && (event->buttons() & Qt::LeftButton))
        artView->mouseDragged(event->globalPosition().toPoint());
}

void VLDesktopChildWindow::mouseReleaseEvent(QMouseEvent* event)
{
    // On release the button is already gone from buttons(), so button() is the one to test.
    if (artView && event->button() == Qt::LeftButton)
        artView->mouseUp();
}
