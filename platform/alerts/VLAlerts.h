#pragma once

#include "VLAlertRequest.h"

#include <optional>

// Modal alerts and panels. The program shows Qt dialogs (VLQtAlerts); tests answer them with a
// script (VLScriptedAlerts). Main thread only; each call returns when the user has answered.
class VLAlerts
{
public:
    virtual ~VLAlerts() = default;
    // Brings the program to the front and runs the alert.
    virtual VLAlertResponse runAlert(const VLAlertRequest& request) = 0;
    // The chosen file's path, or none when the panel was cancelled.
    virtual std::optional<QString> runOpenPanel(const VLOpenPanelRequest& request) = 0;
};
