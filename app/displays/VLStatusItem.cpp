#include "VLStatusItem.h"

#include "VLStatusItemView.h"
#include "images/VLImages.h"
#include "log/VLLog.h"
#include "notifications/VLNotificationCenter.h"
#include "tray/VLStatusNotifierItem.h"
#include "tray/VLXEmbedTray.h"

#include <QDBusConnection>
#include <QMenu>
#include <QScreen>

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
    if (!mNotifierItem->publish()) {
        mNotifierItem.reset();
        return false;
    }
    VLStatusItemView* view = mView.get();
    connect(mNotifierItem.get(), &VLStatusNotifierItem::activated, this, [this](QPoint point) {
        mView->setAnchor(QRect(point, QSize(1, 1)));
        mView->showMenu();
    });
    connect(mNotifierItem.get(), &VLStatusNotifierItem::contextMenuRequested, view, [view] {
        view->rightMouseDown();
        view->rightMouseUp();
    });
    connect(mNotifierItem.get(), &VLStatusNotifierItem::secondaryActivated, view,
            [view](QPoint point) { view->popUpAt(QRect(point, QSize(1, 1))); });
    return true;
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
    // The menu hangs from the icon, or stands on it when the panel is at the bottom.
    const QRect item = mView->itemFrame();
    const QSize size = menu->sizeHint();
    const QScreen* screen = mView->screen();
    const bool below = !screen || item.center().y() < screen->geometry().center().y();
    mMenuPoint =
        below ? item.bottomLeft() + QPoint(0, 1) : item.topLeft() - QPoint(0, size.height());
    menu->popup(mMenuPoint);
}
