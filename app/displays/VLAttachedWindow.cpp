/*
 * Sizes, places and paints a pop-up around a borrowed content widget. The constructor takes the
 * content in and calls place(), which picks the side of the spot, clamps the window to the screen
 * and records the side in mBelow. The content's position and the arrow drawn by paintEvent() both
 * follow that flag. The arrow setters run place() again, while the colour setters only repaint.
 */
#include "VLAttachedWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <algorithm>
#include <cmath>

VLAttachedWindow::VLAttachedWindow(QWidget* content, const QPoint& point, double distance)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::BypassWindowManagerHint),
      mContent(content), mPoint(point), mDistance(distance)
{
    setObjectName(QStringLiteral("statusPopup"));
    setWindowTitle(QStringLiteral("Vellicor pop-up"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    mContent->setParent(this);
    // setParent() hides a widget, so the content has to be shown again.
    mContent->show();
    place();
}

VLAttachedWindow::~VLAttachedWindow()
{
    // Must run before the QWidget destructor, which would delete the borrowed content as a child.
    takeContent();
}

QWidget* VLAttachedWindow::takeContent()
{
    QWidget* content = mContent;
    // Content that already has another parent, or none, is left untouched, so a second call just
    // returns the same pointer; content deleted elsewhere reads as null through the QPointer.
    if (content && content->parent() == this) {
        content->hide();
        content->setParent(nullptr);
    }
    return content;
}

void VLAttachedWindow::setBorderColor(const QColor& color)
{
    mBorderColor = color;
    update();
}

void VLAttachedWindow::setBackgroundColor(const QColor& color)
{
    mBackgroundColor = color;
    update();
}

void VLAttachedWindow::setArrowBaseWidth(double width)
{
    mArrowBaseWidth = width;
    place();
}

void VLAttachedWindow::setArrowHeight(double height)
{
    mArrowHeight = height;
    place();
}

QRect VLAttachedWindow::contentFrame() const
{
    return QRect(mapToGlobal(mContent->pos()), mContent->size());
}

void VLAttachedWindow::place()
{
    // Rounded up so that a fractional arrow still gets whole pixels: a height of 6.5 reserves 7.
    const int arrow = int(std::ceil(mArrowHeight));
    const QSize content = mContent->size();
    const QSize size(content.width() + 2 * kBorder, content.height() + 2 * kBorder + arrow);
    QScreen* screen = QGuiApplication::screenAt(mPoint);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(), size);
    const QRect whole = screen ? screen->geometry() : available;
    mBelow = mPoint.y() < whole.center().y();
    const int distance = int(std::lround(mDistance));
    int top = mBelow ? mPoint.y() + distance : mPoint.y() - distance - size.height();
    int left = mPoint.x() - size.width() / 2;
    // Always on the screen, whatever point the tray gave.
    left = std::clamp(left, available.left(),
                      std::max(available.left(), available.right() + 1 - size.width()));
    top = std::clamp(top, available.top(),
                     std::max(available.top(), available.bottom() + 1 - size.height()));
    setGeometry(left, top, size.width(), size.height());
    // The arrow's strip is above the content only when the window hangs below the spot.
    mContent->move(kBorder, kBorder + (mBelow ? arrow : 0));
    update();
}

void VLAttachedWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double arrow = mArrowHeight;
    QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (mBelow)
        body.setTop(body.top() + arrow);
    else
        body.setBottom(body.bottom() - arrow);
    // The arrow's tip over the spot, kept clear of the rounded corners.
    const double radius = 8.0;
    const double half = mArrowBaseWidth / 2;
    // Mapped from the screen at each paint, so the tip still meets the spot after place() has
    // shifted the window: spot 1900 in a window at 1716 gives 184.
    const double tipX = std::clamp(double(mapFromGlobal(mPoint).x()), body.left() + radius + half,
                                   body.right() - radius - half);
    QPainterPath path;
    path.addRoundedRect(body, radius, radius);
    QPainterPath arrowPath;
    if (mBelow) {
        // The base reaches one pixel into the body, so that united() merges both shapes and no
        // border line is drawn between them.
        arrowPath.moveTo(tipX - half, body.top() + 1);
        arrowPath.lineTo(tipX, body.top() - arrow);
        arrowPath.lineTo(tipX + half, body.top() + 1);
    } else {
        arrowPath.moveTo(tipX - half, body.bottom() - 1);
        arrowPath.lineTo(tipX, body.bottom() + arrow);
        arrowPath.lineTo(tipX + half, body.bottom() - 1);
    }
    arrowPath.closeSubpath();
    path = path.united(arrowPath);
    painter.fillPath(path, mBackgroundColor);
    painter.setPen(QPen(mBorderColor, 1.5));
    painter.drawPath(path);
}

void VLAttachedWindow::enterEvent(QEnterEvent*)
{
    emit mouseEntered();
}

void VLAttachedWindow::leaveEvent(QEvent*)
{
    emit mouseExited();
}
