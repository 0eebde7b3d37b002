#pragma once

#include "VLStatusNotifierTypes.h"

#include <QDBusConnection>
#include <QObject>
#include <QPoint>

class QDBusServiceWatcher;
class QMenu;
class VLDBusMenuExporter;
class VLStatusNotifierAdaptor;

// The program's tray item through the StatusNotifierItem protocol (KDE, GNOME with the
// AppIndicator extension, XFCE and most panels): an object "/StatusNotifierItem" under a bus name
// of its own, registered with the org.kde.StatusNotifierWatcher of the session bus and again
// whenever a watcher comes back. The host asks for the icon, the tool tip and the status and
// forwards clicks as Activate, SecondaryActivate and ContextMenu with a point on the screen, and
// the mouse wheel as Scroll. The item's menu (setMenu) is published beside it as
// com.canonical.dbusmenu ("/MenuBar"), for the panel to draw on a right click.
// Main thread only.
class VLStatusNotifierItem : public QObject
{
    Q_OBJECT
public:
    explicit VLStatusNotifierItem(QDBusConnection bus = QDBusConnection::sessionBus(),
                                  QString id = QStringLiteral("vellicor"));
    ~VLStatusNotifierItem() override;

    // Whether a StatusNotifierWatcher is on `bus` now.
    static bool isWatcherAvailable(const QDBusConnection& bus);

    // Publishes the item on the bus and registers it with the watcher. False when the bus refused
    // the object or the name; the watcher's answer comes later (registered()).
    bool publish();
    QString serviceName() const { return mServiceName; }

    void setTitle(const QString& title);
    void setIcon(const QImage& icon);
    // The tool tip: a title, a text and a picture (the cover); any of them may be empty.
    void setToolTip(const QString& title, const QString& text, const QImage& image);
    // "Active", "Passive" or "NeedsAttention".
    void setStatus(const QString& status);
    // The menu the panel draws for the item; set before publish(). Not owned.
    void setMenu(QMenu* menu);
    // Where the menu is published: "/MenuBar", or "/NO_DBUSMENU" without one.
    QString menuPath() const;

    // What the host reads, as the D-Bus properties carry it.
    QString id() const { return mId; }
    QString title() const { return mTitle; }
    QString status() const { return mStatus; }
    const VLStatusNotifierPixmaps& iconPixmap() const { return mIcon; }
    const VLStatusNotifierToolTip& toolTip() const { return mToolTip; }

    // Calls from the host (through the adaptor).
    void activate(int x, int y) { emit activated(QPoint(x, y)); }
    void secondaryActivate(int x, int y) { emit secondaryActivated(QPoint(x, y)); }
    void contextMenu(int x, int y) { emit contextMenuRequested(QPoint(x, y)); }
    void scroll(int delta, const QString& orientation);

signals:
    // A primary click (usually the left button) at `point` on the screen.
    void activated(const QPoint& point);
    // A secondary click (usually the middle button).
    void secondaryActivated(const QPoint& point);
    // A request for the item's context menu (usually the right button).
    void contextMenuRequested(const QPoint& point);
    // The mouse wheel over the item: `delta` as the host counts it (hosts differ in scale and
    // sign), vertical or horizontal.
    void scrolled(int delta, Qt::Orientation orientation);
    // The watcher accepted the item.
    void registered();

private:
    void registerWithWatcher();

    QDBusConnection mBus;
    QString mId;
    QString mServiceName;
    QString mTitle = QStringLiteral("Vellicor");
    QString mStatus = QStringLiteral("Active");
    VLStatusNotifierPixmaps mIcon;
    VLStatusNotifierToolTip mToolTip;
    VLStatusNotifierAdaptor* mAdaptor = nullptr; // a child
    VLDBusMenuExporter* mMenu = nullptr;         // a child
    QDBusServiceWatcher* mWatcher = nullptr;
    bool mPublished = false;
};
