/*
 * Converts values recursively between the two forms, one switch for each direction. Containers
 * convert their items through the same function, so nesting needs no extra code. A round trip
 * keeps the values but not always the exact Qt type: an int comes back as qint64 and a QStringList
 * as a QVariantList.
 */
#include "VLPlistVariant.h"

#include "plist/VLPlistValue.h"

#include <QByteArray>
#include <QDateTime>
#include <QVariantList>
#include <QVariantMap>
#include <stdexcept>

QVariant VLPlistToVariant(const VLPlistValue& value)
{
    using Type = VLPlistValue::Type;
    switch (value.type()) {
    case Type::String:
        return QString::fromStdString(value.asString());
    case Type::Integer:
        return QVariant::fromValue<qint64>(value.asInteger());
    case Type::Real:
        return value.asReal();
    case Type::Boolean:
        return value.asBoolean();
    case Type::Date:
        // The number is taken as whole seconds since 1970 in UTC, so 0 becomes midnight on 1
        // January 1970.
        return QDateTime::fromSecsSinceEpoch(value.asDate(), Qt::UTC);
    case Type::Data: {
        const auto& bytes = value.asData();
        // The byte array makes its own copy, so the result does not depend on the life of the
        // property-list value.
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }
    case Type::Array: {
        QVariantList list;
        for (const auto& item : value.asArray())
            list.append(VLPlistToVariant(item));
        return list;
    }
    case Type::Dict: {
        // The map sorts by key, so the dictionary's own order is not kept; if a key occurs twice,
        // the later value replaces the earlier.
        QVariantMap map;
        for (const auto& [key, item] : value.asDict())
            map.insert(QString::fromStdString(key), VLPlistToVariant(item));
        return map;
    }
    }
    return {};
}

VLPlistValue VLVariantToPlist(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return VLPlistValue::string(value.toString().toStdString());
    // Kept apart from the integers so that true is stored as a boolean and not as 1.
    case QMetaType::Bool:
        return VLPlistValue::boolean(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return VLPlistValue::integer(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return VLPlistValue::integer(qint64(value.toULongLong()));
    case QMetaType::Float:
    case QMetaType::Double:
        return VLPlistValue::real(value.toDouble());
    case QMetaType::QDateTime:
        // Fractions of a second are dropped: 1500 ms after the epoch is stored as 1.
        return VLPlistValue::date(value.toDateTime().toSecsSinceEpoch());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return VLPlistValue::data(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        VLPlistValue::Array array;
        for (const QVariant& item : value.toList())
            array.push_back(VLVariantToPlist(item));
        return VLPlistValue::array(std::move(array));
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        VLPlistValue::Dict dict;
        for (auto it = map.begin(); it != map.end(); ++it)
            dict.emplace_back(it.key().toStdString(), VLVariantToPlist(it.value()));
        return VLPlistValue::dict(std::move(dict));
    }
    // The exception passes up through the enclosing arrays and dictionaries, so a single
    // unsupported item fails the whole conversion.
    default:
        throw std::invalid_argument(std::string("no property-list form for a value of type ") +
                                    value.typeName());
    }
}
