#pragma once

#include "VLDBusMenuTypes.h"

#include <QDBusConnection>
#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QSet>

class QAction;
class QMenu;

// A QMenu published on D-Bus as com.canonical.dbusmenu, for a panel to draw as the menu of a tray
// item. Each item gets an id that lasts as long as its action (the menu itself is 0); a panel
// reads the layout and the properties (label, enabled, visible, check marks, shortcut, submenus),
// asks before it opens a menu (AboutToShow: the QMenu's aboutToShow() is emitted, so that whoever
// brings the menu up to date does so), and sends "clicked" (the action is triggered from the
// event loop, as a click in the menu would), "opened" and "closed" (aboutToHide()). Any change of
// an item or of a menu's items reaches the panel as one LayoutUpdated per event-loop turn.
// Widget items without a text are left out: a panel cannot draw them.
//
// Main thread only. Does not own the menu; a menu that goes away leaves an empty layout.
class VLDBusMenuExporter : public QObject
{
    Q_OBJECT
public:
    explicit VLDBusMenuExporter(QMenu* menu, QObject* parent = nullptr);
    ~VLDBusMenuExporter() override;

    // Publishes the menu under `path` on `bus`; false when the bus refused the object.
    bool publish(const QDBusConnection& bus, const QString& path);
    QString path() const { return mPath; }

    // The protocol, as the adaptor answers it.
    uint revision() const { return mRevision; }
    bool hasItem(int id) const;
    // The node `id` with its children `depth` levels down (-1: all of them), each with the
    // properties named (all of them when `names` is empty).
    VLDBusMenuLayoutItem layout(int id, int depth, const QStringList& names);
    QVariantMap itemProperties(int id, const QStringList& names) const;
    // A click ("clicked"), a menu shown ("opened") or closed ("closed"); false for an unknown id.
    bool itemEvent(int id, const QString& eventId);
    // The menu of `id` is about to open; true: its layout may have changed.
    bool aboutToShow(int id);

    // The label of an action's text in the protocol's form: the mnemonic '&' becomes '_', a
    // literal '_' is doubled.
    static QString label(const QString& text);
    static VLDBusMenuShortcut shortcut(const QKeySequence& sequence);

signals:
    void layoutUpdated(uint revision, int parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int idFor(QAction* action);
    QAction* actionFor(int id) const;
    QMenu* menuFor(int id) const;
    void watch(QMenu* menu);
    void scheduleLayoutUpdate();
    static bool isExported(const QAction* action);
    static QVariantMap propertiesOf(const QAction* action);

    QPointer<QMenu> mMenu;
    QDBusConnection mBus{QString()};
    QString mPath;
    uint mRevision = 1;
    int mNextId = 1;
    bool mUpdatePending = false;
    QHash<const QAction*, int> mIds;
    QHash<int, QPointer<QAction>> mActions;
    QSet<QMenu*> mWatched;
    // The menus the panel has opened and not yet closed.
    QSet<int> mOpen;
};
