#include "VLStatusItemView.h"

#include "VLAttachedWindow.h"
#include "controls/VLMenuItems.h"
#include "defaults/VLUserDefaults.h"
#include "images/VLImages.h"
#include "notifications/VLNotification.h"
#include "notifications/VLNotificationCenter.h"
#include "time/VLClock.h"
#include "time/VLTimer.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace
{
constexpr double kPopupDistance = 8.0;
// The gap the mouse may cross between the icon and the pop-up.
constexpr int kMargin = 10;
const QString kNormalImage = QStringLiteral("statusBarItem.png");
const QString kPressedImage = QStringLiteral("statusBarItemAlternate.png");
} // namespace

VLStatusItemView::VLStatusItemView(VLClock& clock, VLNotificationCenter& center,
                                   VLUserDefaults& defaults, QWidget* parent)
    : QWidget(parent), mClock(clock), mCenter(center), mDefaults(defaults), mImageName(kNormalImage)
{
    setObjectName(QStringLiteral("statusItem"));
    setAttribute(Qt::WA_QuitOnClose, false);
    mCenter.addObserver(this, VLMenuDidEndTrackingNotification(),
                        [this](const VLNotification& n) { didEndTracking(n); });
}

VLStatusItemView::~VLStatusItemView()
{
    removeMouseOverListener();
    detachWindow();
    // Outside any event of theirs now: the closed pop-ups can go at once.
    for (const QPointer<VLAttachedWindow>& window : std::as_const(mClosedWindows))
        delete window.data();
    if (mAttachTimer)
        mAttachTimer->invalidate();
    mCenter.removeObserver(this);
}

QRect VLStatusItemView::itemFrame() const
{
    if (!mAnchor.isEmpty())
        return mAnchor;
    if (mFrameProvider)
        if (const QRect frame = mFrameProvider(); !frame.isEmpty())
            return frame;
    return QRect(mapToGlobal(QPoint(0, 0)), size());
}

QRect VLStatusItemView::besidePanel(const QRect& item, const QRect& panel)
{
    if (panel.isEmpty() || panel.width() < panel.height() || !panel.contains(item.center()))
        return item;
    return QRect(item.left(), panel.top(), item.width(), panel.height());
}

QRect VLStatusItemView::popupAnchor() const
{
    const QRect item = itemFrame();
    return mPanelProvider ? besidePanel(item, mPanelProvider(item.center())) : item;
}

void VLStatusItemView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Tray hosts seldom take translucent icons: the icon stands on a dark panel's colour.
    painter.fillRect(rect(),
                     mIsHighlighted ? palette().color(QPalette::Highlight) : QColor(32, 32, 36));
    const QPixmap image = VLImages::pixmapNamed(mImageName);
    const QSizeF size = image.deviceIndependentSize();
    painter.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2),
                       image);
}

void VLStatusItemView::setHighlighted(bool flag)
{
    mIsHighlighted = flag;
    mImageName = flag ? kPressedImage : kNormalImage;
    repaint();
}

void VLStatusItemView::mouseDown()
{
    setHighlighted(true);
    showMenu();
}

void VLStatusItemView::showMenu()
{
    if (mAttachedWindow)
        detachWindow();
    mDidPerformClick = true;
    mCenter.post(QStringLiteral("PopupStatusMenu"));
}

void VLStatusItemView::mouseUp()
{
    setHighlighted(false);
}

void VLStatusItemView::didEndTracking(const VLNotification& notification)
{
    auto* menu = qobject_cast<QMenu*>(notification.object.value<QObject*>());
    if (menu && menu->title() == QLatin1String("statusMenu"))
        setHighlighted(false);
}

void VLStatusItemView::rightMouseDown()
{
    mDidPerformClick = true;
    setHighlighted(true);
    mCenter.post(QStringLiteral("HotKey"), QStringLiteral("Vellicor"));
}

void VLStatusItemView::rightMouseUp()
{
    setHighlighted(false);
}

void VLStatusItemView::addMouseOverListener()
{
    mListening = true;
}

void VLStatusItemView::removeMouseOverListener()
{
    mListening = false;
}

void VLStatusItemView::mouseEntered()
{
    if (mAttachedWindow)
        return;
    if (mAttachTimer)
        mAttachTimer->invalidate();
    mAttachTimer = mClock.performAfterDelay(mDefaults.doubleForKey(QStringLiteral("PopUpDelay")),
                                            [this] { attachWindow(); });
}

void VLStatusItemView::attachWindow()
{
    if (mAttachedWindow || mDidPerformClick || !itemFrame().contains(QCursor::pos()))
        return;
    openPopup();
}

void VLStatusItemView::popUpAt(const QRect& frame)
{
    if (mAttachedWindow) {
        detachWindow();
        return;
    }
    setAnchor(frame);
    mDidPerformClick = false;
    openPopup();
}

void VLStatusItemView::togglePopup()
{
    // A click: the mouse resting on the icon brings no pop-up back until it has left it.
    mDidPerformClick = true;
    if (mAttachedWindow)
        detachWindow();
    else
        openPopup();
}

void VLStatusItemView::scrollWheel(int notches)
{
    const QString command = notches > 0 ? QStringLiteral("VolumeUp") : QStringLiteral("VolumeDown");
    for (int i = 0; i < std::abs(notches); ++i)
        mCenter.post(QStringLiteral("HotKey"), command);
}

void VLStatusItemView::openPopup()
{
    if (!mMouseOverView)
        return;
    const QRect frame = popupAnchor();
    // The arrow's tip stops short of the panel's edge, not inside it: the icon sits in a panel.
    mAttachedWindow = std::make_unique<VLAttachedWindow>(mMouseOverView, frame.center(),
                                                         kPopupDistance + frame.height() / 2.0);
    mAttachedWindow->setBorderColor(QColor::fromRgbF(1, 1, 1, 0.8));
    mAttachedWindow->setBackgroundColor(QColor::fromRgbF(0, 0, 0, 0.8));
    mAttachedWindow->setArrowBaseWidth(10.0);
    mAttachedWindow->setArrowHeight(6.0);
    connect(mAttachedWindow.get(), &VLAttachedWindow::mouseEntered, this,
            [this] { mouseEntered(); });
    connect(mAttachedWindow.get(), &VLAttachedWindow::mouseExited, this,
            [this] { mouseExited(true); });
    mAttachedWindow->show();
    mAttachedWindow->raise();
}

void VLStatusItemView::detachWindow()
{
    if (!mAttachedWindow)
        return;
    // The window is hidden and emptied now and deleted from the event loop: this may run inside
    // one of its own events (the mouse leaving it), and Qt still uses the window after that.
    VLAttachedWindow* window = mAttachedWindow.release();
    disconnect(window, nullptr, this, nullptr);
    window->takeContent();
    window->hide();
    window->deleteLater();
    mClosedWindows.removeIf(
        [](const QPointer<VLAttachedWindow>& closed) { return closed.isNull(); });
    mClosedWindows.append(window);
}

void VLStatusItemView::mouseExited(bool popupArea)
{
    mDidPerformClick = false;
    if (!mAttachedWindow)
        return;
    const QPoint mouse = QCursor::pos();
    const bool below = mAttachedWindow->isBelow();
    if (popupArea) {
        detachWindow();
        // Back on the icon: no new pop-up until the mouse has left it once.
        const QRect item = itemFrame();
        const QRect near =
            below ? item.adjusted(0, 0, kMargin, kMargin) : item.adjusted(0, -kMargin, kMargin, 0);
        if (near.contains(mouse))
            mDidPerformClick = true;
        return;
    }
    // Leaving the icon towards the pop-up, across the gap (and the panel's edge), keeps it open.
    const QRect popup = mAttachedWindow->frameGeometry();
    const QRect item = itemFrame();
    const QRect reach =
        below ? QRect(QPoint(popup.left(), std::min(item.bottom(), popup.top() - kMargin)),
                      popup.bottomRight())
              : QRect(popup.topLeft(),
                      QPoint(popup.right(), std::max(item.top(), popup.bottom() + kMargin)));
    if (!reach.contains(mouse))
        detachWindow();
}

void VLStatusItemView::enterEvent(QEnterEvent*)
{
    if (mListening && !QApplication::activePopupWidget())
        mouseEntered();
}

void VLStatusItemView::leaveEvent(QEvent*)
{
    // The status menu takes the mouse while it is open: that is no leaving.
    if (mListening && !QApplication::activePopupWidget())
        mouseExited(false);
}

void VLStatusItemView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mouseDown();
    else if (event->button() == Qt::RightButton)
        rightMouseDown();
    else if (event->button() == Qt::MiddleButton)
        togglePopup();
}

void VLStatusItemView::wheelEvent(QWheelEvent* event)
{
    // A notch is 120 eighths of a degree; fine-grained wheels add up to one.
    mWheelAngle += event->angleDelta().y();
    const int notches = mWheelAngle / 120;
    mWheelAngle -= notches * 120;
    if (notches != 0)
        scrollWheel(notches);
    event->accept();
}

void VLStatusItemView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mouseUp();
    else if (event->button() == Qt::RightButton)
        rightMouseUp();
}
