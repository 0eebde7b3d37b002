#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

class QDBusArgument;

// One shortcut as the desktop's shortcuts portal (org.freedesktop.portal.GlobalShortcuts) passes
// it, D-Bus type (sa{sv}): its id and its properties ("description", "preferred_trigger" on the
// way in; "description", "trigger_description" on the way out).
struct VLPortalShortcut {
    QString id;
    QVariantMap properties;

    // Registers the type and its list with Qt D-Bus; safe to call more than once.
    static void registerDBusTypes();
};
using VLPortalShortcutList = QList<VLPortalShortcut>;

QDBusArgument& operator<<(QDBusArgument& argument, const VLPortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, VLPortalShortcut& shortcut);

Q_DECLARE_METATYPE(VLPortalShortcut)
