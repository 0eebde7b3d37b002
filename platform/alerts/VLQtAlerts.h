#pragma once

#include "VLAlerts.h"

// Alerts and panels as Qt dialogs.
class VLQtAlerts : public VLAlerts
{
public:
    VLAlertResponse runAlert(const VLAlertRequest& request) override;
    std::optional<QString> runOpenPanel(const VLOpenPanelRequest& request) override;

    // The panel's file filters: the request's types under their name, then "All files (*)";
    // none when any file will do.
    static QStringList nameFilters(const VLOpenPanelRequest& request);
};
