/*
 * Converts a loosely typed map of player keys into plain typed values in one step, and builds the
 * scrobbler's smaller map back out of them. Missing keys are no error: they leave null texts,
 * zeros or false.
 */
#include "VLPlayerInfo.h"

#include <QMetaType>

namespace
{

QString text(const QVariantMap& info, const QString& key)
{
    const QVariant value = info.value(key);
    return value.isValid() ? value.toString() : QString();
}

// A number is its decimal text; a text stays as it is.
std::optional<QString> identifier(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (value.metaType().id()) {
    // Going through qint64 avoids the exponent form QString::number gives a large double:
    // 12345678.0 becomes "12345678", not "1.23457e+07".
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(qint64(value.toDouble()));
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    // Kept apart from the signed types so that values above the signed 64-bit maximum don't come
    // out negative.
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QString::number(value.toULongLong());
    default:
        return value.toString();
    }
}

} // namespace

VLPlayerInfo VLPlayerInfo::fromUserInfo(const QVariantMap& userInfo)
{
    VLPlayerInfo info;
    info.artist = text(userInfo, QStringLiteral("Artist"));
    info.album = text(userInfo, QStringLiteral("Album"));
    info.name = text(userInfo, QStringLiteral("Name"));
    info.playerState = text(userInfo, QStringLiteral("Player State"));
    // The division is done before the conversion to double, so 90 gives 4 stars, not 4.5.
    info.stars = double(userInfo.value(QStringLiteral("Rating")).toLongLong() / 20);
    info.category = text(userInfo, QStringLiteral("Category"));
    // Presence is kept apart from the text: an empty title still marks a stream, and isIgnored
    // depends on that.
    info.stream = userInfo.contains(QStringLiteral("Stream Title"));
    info.streamTitle = text(userInfo, QStringLiteral("Stream Title"));
    info.hasStreamURL = userInfo.contains(QStringLiteral("Stream URL"));
    // Fractions survive here, 215500 giving 215.5; scrobbleTrack cuts that to 215.
    info.length = userInfo.value(QStringLiteral("Total Time")).toDouble() / 1000.0;
    info.trackNumber = userInfo.value(QStringLiteral("Track Number")).toInt();
    info.persistentID = identifier(userInfo.value(QStringLiteral("PersistentID")));
    info.podcast = userInfo.value(QStringLiteral("Podcast")).toBool();
    return info;
}

QVariantMap VLPlayerInfo::scrobbleTrack() const
{
    QVariantMap track{{QStringLiteral("name"), name},
                      {QStringLiteral("artist"), artist},
                      {QStringLiteral("album"), album},
                      {QStringLiteral("length"), qint64(length)}};
    if (trackNumber > 0)
        track.insert(QStringLiteral("number"), trackNumber);
    return track;
}
