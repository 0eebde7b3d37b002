/*
 * Declares what a status notifier host sees of the tray item. Changing values are read from the
 * item on each request, while fixed ones are answered inline. The item emits the change signals
 * through its adaptor pointer, and the host then reads the properties again.
 */
#pragma once

#include "VLStatusNotifierTypes.h"

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>

class VLStatusNotifierItem;

// The org.kde.StatusNotifierItem interface of a VLStatusNotifierItem: its properties, the
// host's calls and the change signals. Main thread only.
class VLStatusNotifierAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(VLStatusNotifierPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ iconName)
    Q_PROPERTY(VLStatusNotifierPixmaps OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ iconName)
    Q_PROPERTY(VLStatusNotifierPixmaps AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ iconName)
    Q_PROPERTY(VLStatusNotifierToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
public:
    explicit VLStatusNotifierAdaptor(VLStatusNotifierItem* item);

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const;
    QString title() const;
    QString status() const;
    int windowId() const { return 0; }
    // Serves the icon, overlay, attention and movie names alike; the picture goes out as pixels in
    // IconPixmap instead.
    QString iconName() const { return QString(); }
    VLStatusNotifierPixmaps iconPixmap() const;
    // An empty list, so neither an overlay nor an attention picture is offered.
    VLStatusNotifierPixmaps noPixmaps() const { return {}; }
    VLStatusNotifierToolTip toolTip() const;
    // Activate has an action of its own; the menu is for the right click.
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const;

public slots:
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    // The item drops a delta of 0 and compares the orientation without regard to case.
    void Scroll(int delta, const QString& orientation);

signals:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    // Carries the new value itself, unlike the bare signals above.
    void NewStatus(const QString& status);

private:
    VLStatusNotifierItem* mItem;
};
