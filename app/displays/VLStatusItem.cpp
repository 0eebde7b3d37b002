#include "VLStatusItem.h"

#include "VLStatusItemView.h"
#include "images/VLImages.h"
#include "log/VLLog.h"
#include "notifications/VLNotificationCenter.h"
#include "tray/VLStatusNotifierItem.h"
#include "tray/VLXEmbedTray.h"

#include <QCursor>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <algorithm>
#include <cstdlib>

namespace
{
// The docked window's size before the tray host gives it its own.
constexpr int kItemSize = 22;
} // namespace

VLStatusItem::VLStatusItem(VLClock& clock, VLNotificationCenter& center, VLUserDefaults& defaults,
                           QWidget* mouseOverView)
    : mView(std::make_unique<VLStatusItemView>(clock, center, defaults))
{
    mView->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    mView->setWindowTitle(QStringLiteral("Vellicor tray icon"));
    // Tray hosts size their icons from the window's size hints.
    mView->resize(kItemSize, kItemSize);
    mView->setMinimumSize(kItemSize, kItemSize);
    mView->setMouseTracking(true);
    mView->setMouseOverView(mouseOverView);
    mView->setPanelProvider([](const QPoint& point) { return VLXEmbedTray::panelFrameAt(point); });
}

VLStatusItem::~VLStatusItem() = default;

VLStatusItem::BackEnd VLStatusItem::show()
{
    if (mBackEnd != BackEnd::None)
        return mBackEnd;
    if (showStatusNotifier())
        mBackEnd = BackEnd::StatusNotifier;
    else if (showXEmbed())
        mBackEnd = BackEnd::XEmbed;
    else if (!mToldNoTray) {
        mToldNoTray = true;
        VLSystemLog(QStringLiteral("Warning: No system tray on this desktop: the status item is "
                                   "not shown; the browser window and its menus offer what it "
                                   "does."));
    }
    return mBackEnd;
}

bool VLStatusItem::showStatusNotifier()
{
    if (!VLStatusNotifierItem::isWatcherAvailable(QDBusConnection::sessionBus()))
        return false;
    mNotifierItem = std::make_unique<VLStatusNotifierItem>();
    mNotifierItem->setIcon(VLImages::imageNamed(QStringLiteral("NSApplicationIcon")));
    mNotifierItem->setToolTip(QStringLiteral("Vellicor"), QString(), QImage());
    mNotifierItem->setMenu(mMenu);
    if (!mNotifierItem->publish()) {
        mNotifierItem.reset();
        return false;
    }
    VLStatusItemView* view = mView.get();
    // The left click does what the right one does on an XEmbed icon: the host has the right one.
    connect(mNotifierItem.get(), &VLStatusNotifierItem::activated, view, [view] {
        view->rightMouseDown();
        view->rightMouseUp();
    });
    connect(mNotifierItem.get(), &VLStatusNotifierItem::contextMenuRequested, view,
            [view](QPoint point) {
                view->setAnchor(clickFrame(point));
                view->showMenu();
            });
    connect(mNotifierItem.get(), &VLStatusNotifierItem::secondaryActivated, view,
            [view](QPoint point) { view->popUpAt(clickFrame(point)); });
    connect(mNotifierItem.get(), &VLStatusNotifierItem::scrolled, view,
            [view](int delta, Qt::Orientation orientation) {
                if (orientation != Qt::Vertical)
                    return;
                // Hosts count in one of two ways: Qt's (KDE Plasma, LXQt) in eighths of a
                // degree, 120 a notch, up positive; GTK's (XFCE, waybar) in notches, down
                // positive.
                const int notches = std::abs(delta) >= 120 ? delta / 120 : (delta > 0 ? -1 : 1);
                view->scrollWheel(notches);
            });
    return true;
}

QRect VLStatusItem::clickFrame(const QPoint& point)
{
    // Hosts that know no position (Wayland panels among them) send (0, 0).
    return QRect(point.isNull() ? QCursor::pos() : point, QSize(1, 1));
}

bool VLStatusItem::showXEmbed()
{
    if (!VLXEmbedTray::requestDock(mView.get()))
        return false;
    mView->setAnchor(QRect());
    VLStatusItemView* view = mView.get();
    mView->setFrameProvider([view] { return VLXEmbedTray::frameOnScreen(view); });
    mView->show();
    return true;
}

void VLStatusItem::hide()
{
    mView->detachWindow();
    mView->hide();
    mNotifierItem.reset();
    mBackEnd = BackEnd::None;
}

void VLStatusItem::setPopupEnabled(bool enabled)
{
    if (enabled)
        mView->addMouseOverListener();
    else
        mView->removeMouseOverListener();
}

void VLStatusItem::setNowPlaying(const QString& name, const QString& artist, const QImage& artwork)
{
    mView->setToolTip(name.isEmpty() ? QStringLiteral("Vellicor")
                                     : QStringLiteral("%1\n%2").arg(name, artist));
    if (mNotifierItem)
        mNotifierItem->setToolTip(name.isEmpty() ? QStringLiteral("Vellicor") : name, artist,
                                  artwork);
}

void VLStatusItem::popUpMenu(QMenu* menu)
{
    if (!menu)
        return;
    // The menu hangs below the panel that holds the item, or stands on it when the panel is at
    // the bottom, and stays on the screen.
    const QRect anchor = mView->popupAnchor();
    const QSize size = menu->sizeHint();
    const QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(anchor.topLeft(), size);
    const bool below = !screen || anchor.center().y() < screen->geometry().center().y();
    QPoint point(anchor.left(), below ? anchor.bottom() + 1 : anchor.top() - size.height());
    point.setX(std::clamp(point.x(), available.left(),
                          std::max(available.left(), available.right() + 1 - size.width())));
    point.setY(std::clamp(point.y(), available.top(),
                          std::max(available.top(), available.bottom() + 1 - size.height())));
    mMenuPoint = point;
    menu->popup(point);
}
