#pragma once

class QAction;
class QMenu;
class QWidget;

// Menu items are told apart by tags and positions, as the interface builders set them. A tag is
// kept as the item's data; an item without one has tag 0.
void VLSetTag(QAction* item, int tag);
int VLTag(const QAction* item);
// The first item of `menu` with `tag`, or null.
QAction* VLItemWithTag(const QMenu* menu, int tag);
// The item at `index` (separators count), or null.
QAction* VLItemAtIndex(const QMenu* menu, int index);

class QObject;
class QString;

// A deep copy of `menu`: new items with the same titles, tags, states and submenus, each
// triggering its original. Owned by `parent`.
QMenu* VLCopyMenu(const QMenu* menu, QWidget* parent = nullptr);

// Names of the notifications the program's menus and pop-up buttons post on its centre; the
// object is the menu (a QObject pointer) or the pop-up button.
QString VLMenuDidBeginTrackingNotification();
QString VLMenuDidEndTrackingNotification();
QString VLPopUpButtonWillPopUpNotification();
