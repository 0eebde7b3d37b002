#pragma once

#include "VLAlerts.h"

// Alerts and panels as Qt dialogs.
class VLQtAlerts : public VLAlerts
{
public:
    VLAlertResponse runAlert(const VLAlertRequest& request) override;
    std::optional<QString> runOpenPanel(const VLOpenPanelRequest& request) override;
};
