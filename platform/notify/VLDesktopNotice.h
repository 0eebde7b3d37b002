#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// One desktop notice.
struct VLDesktopNotice {
    QString title;
    QString description;
    QString notificationName; // the kind of notice, e.g. "Track change"
    QImage icon;              // may be null
    int priority = 0;         // -2 (very low) ... 2 (emergency)
    bool sticky = false;      // stays until the user dismisses it
    QString clickContext;     // handed back on a click; the program never reads it
};
