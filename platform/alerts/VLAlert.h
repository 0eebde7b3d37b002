#pragma once

#include <QString>

class VLAlerts;
class VLUserDefaults;

// The program's error alert: a modal warning titled "Error" with `text` and one "OK" button;
// returns when it is dismissed.
void VLAlert(VLAlerts& alerts, const QString& text);

// An explanation the user can switch off: when the boolean setting `key` is on, does nothing;
// otherwise shows a warning with `title`, `text`, one "OK" button, the image `imageName` as its
// icon and a check box; closed with the box ticked, it sets `key` on.
void VLSupressionAlert(VLAlerts& alerts, VLUserDefaults& defaults, const QString& title,
                       const QString& text, const QString& key, const QString& imageName);
