/*
 * Stores integer tags in each action's data, finds items by walking a menu's action list, and
 * copies whole menus whose items pass their clicks back to the items they were copied from. The
 * lookups accept a null menu and answer null, while copying needs a real one. The notification
 * names at the end are plain strings, so posting and observing code must both take them from here.
 */
#include "VLMenuItems.h"

#include <QAction>
#include <QMenu>

void VLSetTag(QAction* item, int tag)
{
    item->setData(tag);
}

int VLTag(const QAction* item)
{
    return item->data().toInt();
}

QAction* VLItemWithTag(const QMenu* menu, int tag)
{
    if (!menu)
        return nullptr;
    for (QAction* item : menu->actions())
        if (VLTag(item) == tag)
            return item;
    return nullptr;
}

QAction* VLItemAtIndex(const QMenu* menu, int index)
{
    if (!menu)
        return nullptr;
    const QList<QAction*> items = menu->actions();
    return index >= 0 && index < items.size() ? items[index] : nullptr;
}

// Submenus are copied by recursion with the new menu as their parent, so deleting the top copy
// frees the whole tree.
QMenu* VLCopyMenu(const QMenu* menu, QWidget* parent)
{
    auto* copy = new QMenu(menu->title(), parent);
    for (QAction* item : menu->actions()) {
        if (item->isSeparator()) {
            VLSetTag(copy->addSeparator(), VLTag(item));
            continue;
        }
        QAction* twin = copy->addAction(item->icon(), item->text());
        twin->setData(item->data());
        twin->setCheckable(item->isCheckable());
        twin->setChecked(item->isChecked());
        twin->setEnabled(item->isEnabled());
        twin->setShortcut(item->shortcut());
        // The original item is the connection's context: once it is deleted the connection goes
        // too, and a click on the copy does nothing.
        if (item->menu())
            twin->setMenu(VLCopyMenu(item->menu(), copy));
        else
            // The original sees the click as the copy saw it: its state before the click is
            // the copy's.
            QObject::connect(twin, &QAction::triggered, item, [item](bool checked) {
                // `checked` is the state after the click. A copy going from off to on passes true,
                // so the original is set off and trigger() turns it on, even if it had changed
                // since the menu was copied.
                if (item->isCheckable())
                    item->setChecked(!checked);
                item->trigger();
            });
    }
    return copy;
}

QString VLMenuDidBeginTrackingNotification()
{
    return QStringLiteral("NSMenuDidBeginTrackingNotification");
}

QString VLMenuDidEndTrackingNotification()
{
    return QStringLiteral("NSMenuDidEndTrackingNotification");
}

QString VLPopUpButtonWillPopUpNotification()
{
    return QStringLiteral("NSPopUpButtonWillPopUpNotification");
}
