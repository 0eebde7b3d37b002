#pragma once

#include "preferences/VLStatusItemHost.h"

class VLStatusItem;

// The tray item as the preferences controller drives it. Main thread only; does not own the item,
// which outlives it.
class VLStatusItemHostAdapter final : public VLStatusItemHost
{
public:
    explicit VLStatusItemHostAdapter(VLStatusItem& item) : mItem(item) {}

    void createStatusItem(bool mouseOverControls) override;
    void removeStatusItem() override;
    bool hasStatusItem() const override;
    void setMouseOverControls(bool on) override;
    void popUpStatusMenu(QMenu* menu) override;

private:
    VLStatusItem& mItem;
};
