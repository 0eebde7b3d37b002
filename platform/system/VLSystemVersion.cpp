/*
 * Takes the version from the argument domain alone; an argument that is absent or does not parse
 * gives the default.
 */
#include "VLSystemVersion.h"

#include "defaults/VLUserDefaults.h"

int VLSystemVersion(const VLUserDefaults& defaults)
{
    const QVariant given = defaults.argumentDomain().value(QStringLiteral("SystemVersion"));
    if (!given.isValid())
        return kVLDefaultSystemVersion;
    const QString text = given.toString().trimmed();
    bool ok = false;
    // Base 16 with or without the prefix: "104F" and "0x104F" both give 0x104F.
    const int version = text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)
                            ? text.mid(2).toInt(&ok, 16)
                            : text.toInt(&ok, 16);
    return ok ? version : kVLDefaultSystemVersion;
}
