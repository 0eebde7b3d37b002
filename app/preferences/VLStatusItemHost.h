#pragma once

class QMenu;

// The tray item as the preferences controller drives it: the tray folder implements it and the
// interface builder connects it. Main thread only.
class VLStatusItemHost
{
public:
    virtual ~VLStatusItemHost() = default;
    // Puts the item into the tray; `mouseOverControls`: its pop-up shows the controls when the
    // mouse rests on it.
    virtual void createStatusItem(bool mouseOverControls) = 0;
    // Takes the item out of the tray.
    virtual void removeStatusItem() = 0;
    virtual bool hasStatusItem() const = 0;
    // Switches the item's mouse-over pop-up (addMouseOverListener / removeMouseOverListener).
    virtual void setMouseOverControls(bool on) = 0;
    // Opens `menu` from the item.
    virtual void popUpStatusMenu(QMenu* menu) = 0;
};
