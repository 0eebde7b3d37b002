#pragma once

#include <QString>
#include <QVariantMap>

// What the player bridge needs of a library track record: the track's "Persistent ID" and its
// "Location" (a file URL text). The library model hands lists of these to VLPlayer.
struct VLPlayerTrackRecord {
    QString persistentID;
    QString location; // empty when the record has no "Location"

    // From a record keyed as in the library file.
    static VLPlayerTrackRecord fromRecord(const QVariantMap& record)
    {
        return {record.value(QStringLiteral("Persistent ID")).toString(),
                record.value(QStringLiteral("Location")).toString()};
    }
};
