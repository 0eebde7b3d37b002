/*
 * Writes and reads the menu protocol's structures as D-Bus arguments and registers them with
 * QtDBus. Each pair of operators must handle the same fields in the same order, because that order
 * is the D-Bus signature. A layout node is recursive: its children are nodes wrapped in variants,
 * so both of its operators end up calling themselves.
 */
#include "VLDBusMenuTypes.h"

#include <QDBusArgument>
#include <QDBusMetaType>

QDBusArgument& operator<<(QDBusArgument& argument, const VLDBusMenuLayoutItem& item)
{
    argument.beginStructure();
    argument << item.id << item.properties;
    // The element type is named so that an item without children still writes a typed, empty array
    // of variants.
    argument.beginArray(qMetaTypeId<QDBusVariant>());
    for (const VLDBusMenuLayoutItem& child : item.children)
        argument << QDBusVariant(QVariant::fromValue(child));
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, VLDBusMenuLayoutItem& item)
{
    argument.beginStructure();
    argument >> item.id >> item.properties;
    // The target may hold children from earlier use, and the loop appends.
    item.children.clear();
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        VLDBusMenuLayoutItem node;
        // A structure inside a variant arrives as a still unread QDBusArgument, so the child is
        // read from that by this same operator.
        child.variant().value<QDBusArgument>() >> node;
        item.children.append(node);
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const VLDBusMenuItemProperties& item)
{
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, VLDBusMenuItemProperties& item)
{
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.endStructure();
    return argument;
}

// Carries names alone, since a removed property has no value to send.
QDBusArgument& operator<<(QDBusArgument& argument, const VLDBusMenuItemKeys& item)
{
    argument.beginStructure();
    argument << item.id << item.names;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, VLDBusMenuItemKeys& item)
{
    argument.beginStructure();
    argument >> item.id >> item.names;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const VLDBusMenuEvent& event)
{
    argument.beginStructure();
    // Four fields for "(isvu)"; the data goes as a QDBusVariant to be written as "v" and not as
    // its inner type.
    argument << event.id << event.eventId << event.data << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, VLDBusMenuEvent& event)
{
    argument.beginStructure();
    argument >> event.id >> event.eventId >> event.data >> event.timestamp;
    argument.endStructure();
    return argument;
}

// Has to run before these types are sent or received over the bus.
void VLRegisterDBusMenuTypes()
{
    qDBusRegisterMetaType<VLDBusMenuLayoutItem>();
    // QtDBus finds a signature by writing a default-built value. An empty list takes its signature
    // from its element type, so each structure is registered before its list.
    qDBusRegisterMetaType<VLDBusMenuItemProperties>();
    qDBusRegisterMetaType<VLDBusMenuItemPropertiesList>();
    qDBusRegisterMetaType<VLDBusMenuItemKeys>();
    qDBusRegisterMetaType<VLDBusMenuItemKeysList>();
    qDBusRegisterMetaType<VLDBusMenuEvent>();
    qDBusRegisterMetaType<VLDBusMenuEventList>();
    qDBusRegisterMetaType<VLDBusMenuShortcut>();
    qDBusRegisterMetaType<QList<int>>();
    // QtDBus finds the adaptor's slots by the type names as they are written there.
    qRegisterMetaType<VLDBusMenuItemPropertiesList>("VLDBusMenuItemPropertiesList");
    qRegisterMetaType<VLDBusMenuItemKeysList>("VLDBusMenuItemKeysList");
    qRegisterMetaType<VLDBusMenuEventList>("VLDBusMenuEventList");
}
