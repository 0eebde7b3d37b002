#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>

// One track as an MPRIS player describes it in its Metadata property, read defensively: a value of
// the wrong type or a missing key leaves the neutral value, and the key is named in `malformed`.
struct VLMprisMetadata {
    QString trackId; // the mpris:trackid object path; empty when none
    QString title;
    QString artist; // the artists joined with ", "
    QString album;
    QString genre;
    double length = 0; // seconds; 0 when unknown
    int rating = -1;   // 0-100 from xesam:userRating; -1 when the player gives none
    int trackNumber = 0;
    QUrl url;
    QUrl artUrl;
    QStringList malformed;

    // From a Metadata value as it arrives from the bus (QDBusArgument values are opened).
    static VLMprisMetadata fromVariant(const QVariant& metadata);
    // The sixteen hexadecimal digits that stand for this track's persistent identifier: a hash
    // of the trackid and url (or of the texts when the player gives neither).
    QString persistentID() const;
    uint64_t persistentNumber() const;
};

// A value from the bus with D-Bus containers opened into QVariantMap / QStringList / QVariantList.
QVariant VLMprisDemarshal(const QVariant& value);
