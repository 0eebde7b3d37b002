/*
 * Both functions fill in a VLAlertRequest and run it on the VLAlerts they are given; the second
 * also reads a setting before and writes it after.
 */
#include "VLAlert.h"

#include "VLAlerts.h"
#include "defaults/VLUserDefaults.h"
#include "text/VLLocalized.h"

void VLAlert(VLAlerts& alerts, const QString& text)
{
    VLAlertRequest request;
    request.style = VLAlertRequest::Style::Warning;
    request.title = VLLocalized("Error");
    request.text = text;
    request.buttons = {VLLocalized("OK")};
    alerts.runAlert(request);
}

void VLSupressionAlert(VLAlerts& alerts, VLUserDefaults& defaults, const QString& title,
                       const QString& text, const QString& key, const QString& imageName)
{
    if (defaults.boolForKey(key))
        return;
    VLAlertRequest request;
    request.style = VLAlertRequest::Style::Warning;
    request.title = title;
    request.text = text;
    request.buttons = {VLLocalized("OK")};
    request.iconName = imageName;
    request.showsSuppressionButton = true;
    // Only a ticked box is stored. Closing the alert without it leaves the setting alone, so the
    // next call shows the alert again.
    if (alerts.runAlert(request).suppressed)
        defaults.setBool(key, true);
}
