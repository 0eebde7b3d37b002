/*
 * Passes the calls of the host interface on to the tray item and keeps no state of its own;
 * whether an item exists is read from its back end on each query.
 */
#include "VLStatusItemHostAdapter.h"

#include "displays/VLStatusItem.h"

void VLStatusItemHostAdapter::createStatusItem(bool mouseOverControls)
{
    mItem.setPopupEnabled(mouseOverControls);
    mItem.show();
}

void VLStatusItemHostAdapter::removeStatusItem()
{
    mItem.hide();
}

bool VLStatusItemHostAdapter::hasStatusItem() const
{
    return mItem.backEnd() != VLStatusItem::BackEnd::None;
}

void VLStatusItemHostAdapter::setMouseOverControls(bool on)
{
    mItem.setPopupEnabled(on);
}

void VLStatusItemHostAdapter::popUpStatusMenu(QMenu* menu)
{
    mItem.popUpMenu(menu);
}
