#pragma once

#include <QDBusVariant>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QDBusArgument;

// The types of the com.canonical.dbusmenu protocol, by which a tray item hands its menu to the
// panel to draw: a layout node "(ia{sv}av)" (an item's id, its properties and its children, each
// child a node in a variant), an item's properties "(ia{sv})", the names of properties an item
// lost "(ias)", and one event of a group "(isvu)".
struct VLDBusMenuLayoutItem {
    int id = 0;
    QVariantMap properties;
    QList<VLDBusMenuLayoutItem> children;
};

struct VLDBusMenuItemProperties {
    int id = 0;
    QVariantMap properties;
};
using VLDBusMenuItemPropertiesList = QList<VLDBusMenuItemProperties>;

struct VLDBusMenuItemKeys {
    int id = 0;
    QStringList names;
};
using VLDBusMenuItemKeysList = QList<VLDBusMenuItemKeys>;

struct VLDBusMenuEvent {
    int id = 0;
    QString eventId;
    // Never an empty variant: QtDBus could not tell the struct's signature from one.
    QDBusVariant data{QVariant(0)};
    uint timestamp = 0;
};
using VLDBusMenuEventList = QList<VLDBusMenuEvent>;

// A shortcut as the protocol writes it: one list of key names per key of the sequence, the
// modifiers first ([["Control", "Shift", "O"]]).
using VLDBusMenuShortcut = QList<QStringList>;

Q_DECLARE_METATYPE(VLDBusMenuLayoutItem)
Q_DECLARE_METATYPE(VLDBusMenuItemProperties)
Q_DECLARE_METATYPE(VLDBusMenuItemKeys)
Q_DECLARE_METATYPE(VLDBusMenuEvent)

QDBusArgument& operator<<(QDBusArgument& argument, const VLDBusMenuLayoutItem& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, VLDBusMenuLayoutItem& item);
QDBusArgument& operator<<(QDBusArgument& argument, const VLDBusMenuItemProperties& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, VLDBusMenuItemProperties& item);
QDBusArgument& operator<<(QDBusArgument& argument, const VLDBusMenuItemKeys& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, VLDBusMenuItemKeys& item);
QDBusArgument& operator<<(QDBusArgument& argument, const VLDBusMenuEvent& event);
const QDBusArgument& operator>>(const QDBusArgument& argument, VLDBusMenuEvent& event);

// Registers the types with QtDBus; any thread, any number of times.
void VLRegisterDBusMenuTypes();
