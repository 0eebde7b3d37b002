#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// A named notification with an optional object and user-info dictionary.
struct VLNotification {
    QString name;
    QVariant object;
    QVariantMap userInfo;
};
