#include "VLDesktopWindow.h"

VLDesktopWindow::VLDesktopWindow(const QRect& contentRect)
    : VLDisplayWindow(contentRect, Level::Desktop, false)
{
    setWindowTitle(QStringLiteral("Desktop Art"));
    hide();
}

void VLDesktopWindow::orderBack()
{
    if (isVisible())
        return;
    mFadeDir = 0;
    orderBackWindow();
    if (textWindow) {
        textWindow->show();
        textWindow->lower();
    }
}

void VLDesktopWindow::orderOut()
{
    mFadeDir = 1;
    orderOutWindow();
    if (textWindow)
        textWindow->hide();
}
