/*
 * Turns the loosely typed metadata of a player into a VLMprisMetadata. fromVariant() opens the
 * value with VLMprisDemarshal(), which recurses through variants, maps and arrays, then runs one
 * reader per key over the resulting map. When a reader refuses a value, its key goes to the
 * malformed list and the other keys are still read. persistentNumber() hashes the finished fields,
 * so it must be asked after they are filled; persistentID() is its text form.
 */
#include "VLMprisMetadata.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <cmath>

namespace
{

bool isText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// Reads `key` with `read` when present; a value `read` refuses names the key as malformed.
template<typename Read>
void readKey(const QVariantMap& map, const char* key, QStringList& malformed, Read read)
{
    const auto it = map.find(QLatin1String(key));
    if (it != map.end() && !read(*it))
        malformed.append(QLatin1String(key));
}

// A list of texts, or one text where a list belongs (players get this wrong).
bool readTexts(const QVariant& value, QString& into)
{
    if (isText(value)) {
        into = value.toString();
        return true;
    }
    if (value.typeId() == QMetaType::QStringList) {
        // A list of "A" and "B" becomes "A, B"; an empty list gives an empty text and is not
        // malformed.
        into = value.toStringList().join(QStringLiteral(", "));
        return true;
    }
    return false;
}

} // namespace

QVariant VLMprisDemarshal(const QVariant& value)
{
    if (value.userType() == qMetaTypeId<QDBusVariant>())
        return VLMprisDemarshal(value.value<QDBusVariant>().variant());
    if (value.userType() == qMetaTypeId<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    if (value.userType() != qMetaTypeId<QDBusArgument>())
        return value;
    const auto argument = value.value<QDBusArgument>();
    switch (argument.currentType()) {
    case QDBusArgument::MapType: {
        QVariantMap map;
        argument.beginMap();
        while (!argument.atEnd()) {
            argument.beginMapEntry();
            // Each asVariant() moves the argument on by one value, so the key must be read before
            // the item.
            const QVariant key = VLMprisDemarshal(argument.asVariant());
            const QVariant item = VLMprisDemarshal(argument.asVariant());
            argument.endMapEntry();
            map.insert(key.toString(), item);
        }
        argument.endMap();
        return map;
    }
    case QDBusArgument::ArrayType: {
        QVariantList list;
        // Stays true for an empty array, which therefore becomes an empty QStringList; one element
        // that is not a text is enough to make the result a QVariantList.
        bool texts = true;
        argument.beginArray();
        while (!argument.atEnd()) {
            const QVariant item = VLMprisDemarshal(argument.asVariant());
            texts = texts && isText(item);
            list.append(item);
        }
        argument.endArray();
        return texts ? QVariant(QVariant(list).toStringList()) : QVariant(list);
    }
    default:
        return {};
    }
}

VLMprisMetadata VLMprisMetadata::fromVariant(const QVariant& metadata)
{
    VLMprisMetadata track;
    const QVariant opened = VLMprisDemarshal(metadata);
    if (opened.typeId() != QMetaType::QVariantMap) {
        // An invalid value means that there is no metadata, which is not an error; any other type
        // than a map is named malformed.
        if (opened.isValid())
            track.malformed.append(QStringLiteral("Metadata"));
        return track;
    }
    const QVariantMap map = opened.toMap();
    QStringList& bad = track.malformed;
    readKey(map, "mpris:trackid", bad, [&](const QVariant& v) {
        if (!isText(v) || !v.toString().startsWith(QLatin1Char('/')))
            return false;
        track.trackId = v.toString();
        return true;
    });
    // Makes a reader that writes to one field. It holds a reference, so the field must outlive it;
    // here both are used within fromVariant().
    const auto text = [](QString& into) {
        return [&into](const QVariant& v) {
            if (!isText(v))
                return false;
            into = v.toString();
            return true;
        };
    };
    readKey(map, "xesam:title", bad, text(track.title));
    readKey(map, "xesam:album", bad, text(track.album));
    readKey(map, "xesam:artist", bad,
            [&](const QVariant& v) { return readTexts(v, track.artist); });
    readKey(map, "xesam:genre", bad, [&](const QVariant& v) { return readTexts(v, track.genre); });
    readKey(map, "mpris:length", bad, [&](const QVariant& v) {
        // Written as a negation so that NaN, for which >= is false, is refused too.
        if (!isNumber(v) || !(v.toDouble() >= 0) || std::isinf(v.toDouble()))
            return false;
        // Microseconds to seconds: 215500000 gives 215.5.
        track.length = v.toDouble() / 1e6;
        return true;
    });
    readKey(map, "xesam:userRating", bad, [&](const QVariant& v) {
        if (!isNumber(v) || !(v.toDouble() >= 0 && v.toDouble() <= 1))
            return false;
        // From 0-1 to 0-100: 0.8 gives 80.
        track.rating = int(std::lround(v.toDouble() * 100));
        return true;
    });
    readKey(map, "xesam:trackNumber", bad, [&](const QVariant& v) {
        if (!isNumber(v))
            return false;
        track.trackNumber = std::max(0, v.toInt());
        return true;
    });
    const auto url = [](QUrl& into) {
        return [&into](const QVariant& v) {
            if (!isText(v))
                return false;
            if (v.toString().isEmpty()) // players send "" for none
                return true;
            into = QUrl(v.toString(), QUrl::StrictMode);
            return into.isValid();
        };
    };
    readKey(map, "xesam:url", bad, url(track.url));
    readKey(map, "mpris:artUrl", bad, url(track.artUrl));
    return track;
}

uint64_t VLMprisMetadata::persistentNumber() const
{
    // FNV-1a over the trackid and the address (a player may reuse an id for the next file in its
    // place), or over the texts when the player gives neither.
    const QString id = trackId.endsWith(QLatin1String("/NoTrack")) ? QString() : trackId;
    // The zero characters keep the parts apart: without them the title "AB" with the artist "C"
    // would hash the same as "A" with "BC".
    const QString key = id.isEmpty() && url.isEmpty() ? title + QChar(0) + artist + QChar(0) + album
                                                      : id + QChar(0) + url.toString();
    uint64_t hash = 14695981039346656037ull;
    for (const char byte : key.toUtf8()) {
        hash ^= uint8_t(byte);
        // Unsigned, so the product wraps modulo 2^64 as FNV-1a needs.
        hash *= 1099511628211ull;
    }
    return hash;
}

QString VLMprisMetadata::persistentID() const
{
    // Padded with zeros to sixteen digits: 255 gives 00000000000000FF.
    return QStringLiteral("%1").arg(persistentNumber(), 16, 16, QLatin1Char('0')).toUpper();
}
