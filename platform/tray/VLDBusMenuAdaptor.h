/*
 * Declares the D-Bus face of a menu exporter, with slots that QtDBus calls for the panel and
 * signals that go out to it. The adaptor keeps no menu state: a call goes in through a slot, is
 * answered from the exporter, and returns in the types of VLDBusMenuTypes.h. The introspection
 * text is written by hand, so a slot, signal or property that changes has to be changed there too,
 * or clients will read a description that no longer fits.
 */
#pragma once

#include "VLDBusMenuTypes.h"

#include <QDBusAbstractAdaptor>

class VLDBusMenuExporter;

// The com.canonical.dbusmenu interface of a VLDBusMenuExporter: the panel reads the layout and
// the items' properties, tells which menu is about to open and sends the clicks. Main thread
// only.
class VLDBusMenuAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_CLASSINFO("D-Bus Introspection",
                "  <interface name=\"com.canonical.dbusmenu\">\n"
                "    <property name=\"Version\" type=\"u\" access=\"read\"/>\n"
                "    <property name=\"TextDirection\" type=\"s\" access=\"read\"/>\n"
                "    <property name=\"Status\" type=\"s\" access=\"read\"/>\n"
                "    <property name=\"IconThemePath\" type=\"as\" access=\"read\"/>\n"
                "    <method name=\"GetLayout\">\n"
                "      <arg name=\"parentId\" type=\"i\" direction=\"in\"/>\n"
                "      <arg name=\"recursionDepth\" type=\"i\" direction=\"in\"/>\n"
                "      <arg name=\"propertyNames\" type=\"as\" direction=\"in\"/>\n"
                "      <arg name=\"revision\" type=\"u\" direction=\"out\"/>\n"
                "      <arg name=\"layout\" type=\"(ia{sv}av)\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <method name=\"GetGroupProperties\">\n"
                "      <arg name=\"ids\" type=\"ai\" direction=\"in\"/>\n"
                "      <arg name=\"propertyNames\" type=\"as\" direction=\"in\"/>\n"
                "      <arg name=\"properties\" type=\"a(ia{sv})\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <method name=\"GetProperty\">\n"
                "      <arg name=\"id\" type=\"i\" direction=\"in\"/>\n"
                "      <arg name=\"name\" type=\"s\" direction=\"in\"/>\n"
                "      <arg name=\"value\" type=\"v\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <method name=\"Event\">\n"
                "      <arg name=\"id\" type=\"i\" direction=\"in\"/>\n"
                "      <arg name=\"eventId\" type=\"s\" direction=\"in\"/>\n"
                "      <arg name=\"data\" type=\"v\" direction=\"in\"/>\n"
                "      <arg name=\"timestamp\" type=\"u\" direction=\"in\"/>\n"
                "    </method>\n"
                "    <method name=\"EventGroup\">\n"
                "      <arg name=\"events\" type=\"a(isvu)\" direction=\"in\"/>\n"
                "      <arg name=\"idErrors\" type=\"ai\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <method name=\"AboutToShow\">\n"
                "      <arg name=\"id\" type=\"i\" direction=\"in\"/>\n"
                "      <arg name=\"needUpdate\" type=\"b\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <method name=\"AboutToShowGroup\">\n"
                "      <arg name=\"ids\" type=\"ai\" direction=\"in\"/>\n"
                "      <arg name=\"updatesNeeded\" type=\"ai\" direction=\"out\"/>\n"
                "      <arg name=\"idErrors\" type=\"ai\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <signal name=\"ItemsPropertiesUpdated\">\n"
                "      <arg name=\"updatedProps\" type=\"a(ia{sv})\"/>\n"
                "      <arg name=\"removedProps\" type=\"a(ias)\"/>\n"
                "    </signal>\n"
                "    <signal name=\"LayoutUpdated\">\n"
                "      <arg name=\"revision\" type=\"u\"/>\n"
                "      <arg name=\"parent\" type=\"i\"/>\n"
                "    </signal>\n"
                "    <signal name=\"ItemActivationRequested\">\n"
                "      <arg name=\"id\" type=\"i\"/>\n"
                "      <arg name=\"timestamp\" type=\"u\"/>\n"
                "    </signal>\n"
                "  </interface>\n")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)
public:
    // The exporter becomes the QObject parent and so owns the adaptor; create it with new and
    // don't delete it elsewhere.
    explicit VLDBusMenuAdaptor(VLDBusMenuExporter* exporter);

    uint version() const { return 3; }
    // Follows the application's layout direction at the moment of the read, so it isn't cached.
    QString textDirection() const;
    QString status() const { return QStringLiteral("normal"); }
    // Empty because icons travel as PNG bytes in the "icon-data" property, not as theme names.
    QStringList iconThemePath() const { return {}; }

public slots:
    // QtDBus sends the return value as the first out argument (revision) and the non-const
    // reference as the second (layout). A depth of 0 gives the node alone, 1 adds its direct
    // children, -1 the whole tree. Reading isn't free of effects: it gives ids to new actions and
    // starts watching the menus it enters.
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                   VLDBusMenuLayoutItem& layout);
    // An empty propertyNames asks for all properties; names an item doesn't have are left out of
    // its map.
    VLDBusMenuItemPropertiesList GetGroupProperties(const QList<int>& ids,
                                                    const QStringList& propertyNames);
    QDBusVariant GetProperty(int id, const QString& name);
    // The item reacts to "clicked", "opened" and "closed"; another eventId on a known item is
    // accepted without effect. The data and timestamp are not used.
    void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    QList<int> EventGroup(const VLDBusMenuEventList& events);
    // True whenever the id has a menu, even if nothing in it changed, so the panel reads the
    // layout again.
    bool AboutToShow(int id);
    // An id lands in one list at most: with 7 a plain item and 99 unknown, asking for 0, 7 and 99
    // gives updatesNeeded [0] and idErrors [99] while the root menu exists.
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

signals:
    // The parameter types are spelled as VLRegisterDBusMenuTypes registers them, and the two
    // spellings must stay equal.
    void ItemsPropertiesUpdated(const VLDBusMenuItemPropertiesList& updatedProps,
                                const VLDBusMenuItemKeysList& removedProps);
    // The exporter sends parent 0, the root, so the panel takes the whole tree as changed.
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

private:
    // Also the QObject parent, so it outlives the calls made through this pointer.
    VLDBusMenuExporter* mExporter;
};
