/*
 * Marshals a shortcut to and from D-Bus as one structure, the id first and the properties second;
 * both operators must keep this order, and the types must be registered before Qt can carry them
 * in a QVariant.
 */
#include "VLPortalShortcut.h"

#include <QDBusArgument>
#include <QDBusMetaType>

void VLPortalShortcut::registerDBusTypes()
{
    qDBusRegisterMetaType<VLPortalShortcut>();
    qDBusRegisterMetaType<VLPortalShortcutList>();
}

QDBusArgument& operator<<(QDBusArgument& argument, const VLPortalShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, VLPortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}
