#pragma once

#include <QVariant>

class VLPlistValue;

// Conversions between property-list values and Qt variants: dict <-> QVariantMap,
// array <-> QVariantList, string <-> QString, integer <-> qint64, real <-> double,
// boolean <-> bool, date <-> QDateTime (UTC), data <-> QByteArray.
QVariant VLPlistToVariant(const VLPlistValue& value);
// Throws std::invalid_argument for a variant with no property-list form.
VLPlistValue VLVariantToPlist(const QVariant& value);
