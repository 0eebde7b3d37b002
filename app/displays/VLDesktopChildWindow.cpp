#include "VLDesktopChildWindow.h"

VLDesktopChildWindow::VLDesktopChildWindow(const QRect& contentRect, bool movable)
    : VLDisplayWindow(contentRect, Level::Desktop, !movable)
{
    setWindowTitle(QStringLiteral("Desktop Art Info"));
    hide();
}
