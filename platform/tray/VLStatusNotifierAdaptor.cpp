/*
 * Passes the host's property reads and calls straight to the item, which holds the state and
 * decides what they mean.
 */
#include "VLStatusNotifierAdaptor.h"

#include "VLStatusNotifierItem.h"

// The item is the QObject parent and owns the adaptor.
VLStatusNotifierAdaptor::VLStatusNotifierAdaptor(VLStatusNotifierItem* item)
    : QDBusAbstractAdaptor(item), mItem(item)
{
}

QString VLStatusNotifierAdaptor::id() const
{
    return mItem->id();
}

QString VLStatusNotifierAdaptor::title() const
{
    return mItem->title();
}

QString VLStatusNotifierAdaptor::status() const
{
    return mItem->status();
}

VLStatusNotifierPixmaps VLStatusNotifierAdaptor::iconPixmap() const
{
    return mItem->iconPixmap();
}

VLStatusNotifierToolTip VLStatusNotifierAdaptor::toolTip() const
{
    return mItem->toolTip();
}

void VLStatusNotifierAdaptor::Activate(int x, int y)
{
    mItem->activate(x, y);
}

void VLStatusNotifierAdaptor::SecondaryActivate(int x, int y)
{
    mItem->secondaryActivate(x, y);
}

void VLStatusNotifierAdaptor::ContextMenu(int x, int y)
{
    mItem->contextMenu(x, y);
}

void VLStatusNotifierAdaptor::Scroll(int delta, const QString& orientation)
{
    mItem->scroll(delta, orientation);
}

// With no published menu the item returns a placeholder path, because an empty string isn't a
// valid D-Bus object path.
QDBusObjectPath VLStatusNotifierAdaptor::menu() const
{
    return QDBusObjectPath(mItem->menuPath());
}
