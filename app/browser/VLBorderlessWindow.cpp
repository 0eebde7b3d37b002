/*
 * Hosts a single content widget in a frameless, see-through window that takes no focus, and fits
 * it to the window when it is set and on each resize.
 */
#include "VLBorderlessWindow.h"

VLBorderlessWindow::VLBorderlessWindow(const QRect& contentRect, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Closing deletes the window, so it must be created with new and not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(contentRect);
}

void VLBorderlessWindow::setContentView(QWidget* view)
{
    // The window owns its content: the previous view is deleted, and the new one becomes a child
    // that goes with the window.
    delete mContent;
    mContent = view;
    if (!view)
        return;
    view->setParent(this);
    view->setGeometry(rect());
    view->show();
}

void VLBorderlessWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (mContent)
        mContent->setGeometry(rect());
}
