/*
 * Puts a tray item on D-Bus and announces it to the status notifier watcher. Publishing registers
 * the object, then a service name, then the menu, and sends the name to the watcher; a service
 * watcher repeats that last step whenever the watcher reappears. The setters store a value and
 * then signal, so a host that reads back at once gets the new one.
 */
#include "VLStatusNotifierItem.h"

#include "VLDBusMenuExporter.h"
#include "VLStatusNotifierAdaptor.h"
#include "log/VLLog.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace
{
// Also used as the interface name in the registration call.
const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kMenuPath = QStringLiteral("/MenuBar");
// Numbers the items of this process: the first in process 4242 is
// "org.kde.StatusNotifierItem-4242-1", so several items don't compete for a name.
int gItemCount = 0;
} // namespace

VLStatusNotifierItem::VLStatusNotifierItem(QDBusConnection bus, QString id)
    : mBus(std::move(bus)), mId(std::move(id))
{
    VLRegisterStatusNotifierTypes();
    mServiceName = QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                       .arg(QCoreApplication::applicationPid())
                       .arg(++gItemCount);
    mAdaptor = new VLStatusNotifierAdaptor(this);
}

VLStatusNotifierItem::~VLStatusNotifierItem()
{
    if (!mPublished)
        return;
    mBus.unregisterObject(kItemPath);
    mBus.unregisterService(mServiceName);
}

void VLStatusNotifierItem::setMenu(QMenu* menu)
{
    // Deleting the old exporter also takes its menu off the bus if it was published.
    delete mMenu;
    mMenu = menu ? new VLDBusMenuExporter(menu, this) : nullptr;
}

QString VLStatusNotifierItem::menuPath() const
{
    // The placeholder also covers a menu whose exporter has not been published or was refused.
    return mMenu && !mMenu->path().isEmpty() ? mMenu->path() : QStringLiteral("/NO_DBUSMENU");
}

void VLStatusNotifierItem::scroll(int delta, const QString& orientation)
{
    if (delta == 0)
        return;
    // Whatever isn't "horizontal" counts as vertical.
    emit scrolled(delta, orientation.compare(QLatin1String("horizontal"), Qt::CaseInsensitive) == 0
                             ? Qt::Horizontal
                             : Qt::Vertical);
}

bool VLStatusNotifierItem::isWatcherAvailable(const QDBusConnection& bus)
{
    // The connection is tested first, as there is no bus interface without one. A failed query
    // yields false.
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(kWatcherService).value();
}

bool VLStatusNotifierItem::publish()
{
    if (!mPublished) {
        // The object goes up before the name, so whoever sees the name appear can already reach
        // the item.
        if (!mBus.registerObject(kItemPath, this, QDBusConnection::ExportAdaptors))
            return false;
        if (!mBus.registerService(mServiceName)) {
            // Undone so that a later publish can start afresh.
            mBus.unregisterObject(kItemPath);
            return false;
        }
        // Not fatal: the item still works, and menuPath reports the placeholder.
        if (mMenu && !mMenu->publish(mBus, kMenuPath))
            VLLog(1, QStringLiteral("The tray item's menu could not be published on the bus"));
        mPublished = true;
        // A watcher that starts again (the panel restarted) forgets its items.
        mWatcher = new QDBusServiceWatcher(kWatcherService, mBus,
                                           QDBusServiceWatcher::WatchForRegistration, this);
        connect(mWatcher, &QDBusServiceWatcher::serviceRegistered, this,
                &VLStatusNotifierItem::registerWithWatcher);
    }
    // Runs on repeated calls too. The true below means the item is on the bus; the watcher's
    // acceptance comes later through registered().
    registerWithWatcher();
    return true;
}

void VLStatusNotifierItem::registerWithWatcher()
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, kWatcherService,
                                       QStringLiteral("RegisterStatusNotifierItem"));
    call << mServiceName;
    // Asynchronous, so the event loop keeps answering while the watcher takes the item in.
    auto* watcher = new QDBusPendingCallWatcher(mBus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* answer) {
                // Deferred because the object is still emitting this signal.
                answer->deleteLater();
                if (answer->isError()) {
                    VLLogf(1, QStringLiteral("The tray did not take the status item: %@"),
                           answer->error().message());
                    return;
                }
                // Can come more than once, as each accepted registration emits it.
                emit registered();
            });
}

void VLStatusNotifierItem::setTitle(const QString& title)
{
    mTitle = title;
    emit mAdaptor->NewTitle();
}

// The shape is kept: a 100 by 50 image becomes 48 by 24 at size 48.
void VLStatusNotifierItem::setIcon(const QImage& icon)
{
    mIcon.clear();
    // Panels pick the size that fits them best: offer the common ones.
    for (int size : {16, 22, 24, 32, 48})
        mIcon.append(VLStatusNotifierPixmap::fromImage(
            icon.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    emit mAdaptor->NewIcon();
}

void VLStatusNotifierItem::setToolTip(const QString& title, const QString& text,
                                      const QImage& image)
{
    mToolTip.title = title;
    // Escaped so that angle brackets and ampersands show as written where a host reads the text as
    // markup.
    mToolTip.text = text.toHtmlEscaped();
    mToolTip.icons.clear();
    // A null image leaves the tooltip without an icon, as the old ones are already cleared.
    if (!image.isNull())
        mToolTip.icons.append(VLStatusNotifierPixmap::fromImage(
            image.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    emit mAdaptor->NewToolTip();
}

void VLStatusNotifierItem::setStatus(const QString& status)
{
    mStatus = status;
    emit mAdaptor->NewStatus(status);
}
