/*
 * Looks settings up in three layers: the argument domain, then the values stored in the file, then
 * the registered defaults. The typed getters all go through objectForKey and convert what they
 * find, falling back to false, zero or empty. Changes go only to the stored layer, and each one
 * writes the whole file again. The file is read once, in the constructor, so later changes to it
 * by others are not seen.
 */
#include "VLUserDefaults.h"

#include "VLPlistVariant.h"
#include "log/VLLog.h"
#include "plist/VLPlistReader.h"
#include "plist/VLPlistValue.h"
#include "plist/VLPlistWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cmath>
#include <stdexcept>

namespace
{

// Reads a text the way the settings store reads "YES", "true" or "1": a leading Y, y, T, t or
// non-zero digit (after white space and an optional sign) means true.
bool textBool(const QString& text)
{
    // Signs, spaces and zeros are passed over and the first other character decides: " +01" is
    // true by its 1, "no" is false by its n, and "0" runs out of characters and is false.
    for (QChar c : text) {
        if (c.isSpace() || c == u'+' || c == u'-' || c == u'0')
            continue;
        return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
    }
    return false;
}

// Reads the whole number at the start of the text and ignores the rest: "42 px" gives 42, "-7.9"
// gives -7, and "abc" leaves nothing to convert and gives 0.
qint64 textInteger(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+'))
        ++end;
    while (end < t.size() && t[end].isDigit())
        ++end;
    return t.left(end).toLongLong();
}

// Booleans count as numbers, so integerForKey and doubleForKey read true as 1; stringForKey leaves
// them out again.
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

QString frameKey(const QString& frameName)
{
    return QStringLiteral("NSWindow Frame ") + frameName;
}

} // namespace

VLUserDefaults::VLUserDefaults(QString path) : mPath(std::move(path))
{
    load();
}

QString VLUserDefaults::standardPath()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + QStringLiteral("/Vellicor/Vellicor.plist");
}

// Collects pairs of "-name value", starting after the program's name. From "-Volume 5 --new -x" it
// takes only Volume = "5": a double dash is no name here, and the last argument has no value after
// it. A name given twice keeps its last value.
QVariantMap VLUserDefaults::argumentDomainFromArguments(const QStringList& arguments)
{
    QVariantMap domain;
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg.size() < 2 || arg[0] != u'-' || arg[1] == u'-')
            continue;
        domain.insert(arg.mid(1), arguments.at(i + 1));
        // Steps over the value, so a value such as "-5" is not read as the next name.
        ++i;
    }
    return domain;
}

void VLUserDefaults::registerDefaults(const std::vector<std::pair<QString, QVariant>>& defaults)
{
    for (const auto& [key, value] : defaults) {
        // A key registered again keeps its first place in the order but takes the new value.
        if (!mRegistered.contains(key))
            mRegisteredOrder.append(key);
        mRegistered.insert(key, value);
    }
}

// The first layer that has the key wins, whatever the type of its value. A value set while an
// argument names the same key is therefore stored but not seen by the getters, and removing a
// stored value brings the registered default back.
QVariant VLUserDefaults::objectForKey(const QString& key) const
{
    if (auto it = mArguments.constFind(key); it != mArguments.constEnd())
        return *it;
    if (auto it = mPersistent.constFind(key); it != mPersistent.constEnd())
        return *it;
    if (auto it = mRegistered.constFind(key); it != mRegistered.constEnd())
        return *it;
    return {};
}

bool VLUserDefaults::boolForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    if (v.typeId() == QMetaType::QString)
        return textBool(v.toString());
    if (isNumber(v))
        return v.toDouble() != 0;
    return false;
}

qint64 VLUserDefaults::integerForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    if (v.typeId() == QMetaType::QString)
        return textInteger(v.toString());
    // The fraction is cut off towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (isNumber(v))
        return qint64(std::trunc(v.toDouble()));
    return 0;
}

double VLUserDefaults::doubleForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        // Text that is not a number as a whole falls back to its leading integer: "2.5" gives 2.5,
        // but "2.5 dB" gives 2.
        return ok ? d : double(textInteger(v.toString()));
    }
    return isNumber(v) ? v.toDouble() : 0.0;
}

QString VLUserDefaults::stringForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    if (isNumber(v) && v.typeId() != QMetaType::Bool)
        return v.toString();
    return {};
}

QVariantMap VLUserDefaults::dictionaryForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    return v.typeId() == QMetaType::QVariantMap ? v.toMap() : QVariantMap{};
}

QVariantList VLUserDefaults::arrayForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    return v.typeId() == QMetaType::QVariantList ? v.toList() : QVariantList{};
}

void VLUserDefaults::setObject(const QString& key, const QVariant& value)
{
    // An invalid variant stands for "no value", which a property list cannot hold, so the key is
    // removed instead.
    if (!value.isValid()) {
        removeObject(key);
        return;
    }
    mPersistent.insert(key, value);
    save();
}

void VLUserDefaults::removeObject(const QString& key)
{
    // The file is written only if the key was stored.
    if (mPersistent.remove(key) > 0)
        save();
}

void VLUserDefaults::saveFrame(const QString& frameName, const QRect& frame)
{
    // Stored as text in the order x, y, width, height: a frame of 300 by 200 at (10, 20) becomes
    // "10 20 300 200".
    setObject(frameKey(frameName), QStringLiteral("%1 %2 %3 %4")
                                       .arg(frame.x())
                                       .arg(frame.y())
                                       .arg(frame.width())
                                       .arg(frame.height()));
}

std::optional<QRect> VLUserDefaults::frameForName(const QString& frameName) const
{
    // A frame that was never saved reads as an empty string, which splits into no parts and gives
    // none. Parts after the fourth are ignored.
    const QStringList parts = stringForKey(frameKey(frameName)).split(u' ', Qt::SkipEmptyParts);
    if (parts.size() < 4)
        return std::nullopt;
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        // Read as a decimal and rounded, so "10.6" is accepted as 11.
        numbers[i] = int(std::lround(parts[i].toDouble(&ok)));
        if (!ok)
            return std::nullopt;
    }
    // Only the size must be positive; x and y may be negative, as on a screen to the left of the
    // main one.
    if (numbers[2] <= 0 || numbers[3] <= 0)
        return std::nullopt;
    return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

void VLUserDefaults::load()
{
    // A missing file is the normal first start: the stored layer stays empty and nothing is
    // logged.
    if (!QFileInfo::exists(mPath))
        return;
    try {
        const VLPlistValue root = VLPlistReader::readFile(mPath.toStdString());
        const QVariant v = VLPlistToVariant(root);
        if (v.typeId() != QMetaType::QVariantMap)
            throw std::runtime_error("the settings file does not hold a dictionary");
        mPersistent = v.toMap();
    } catch (const std::exception& e) {
        const QString aside = mPath + QStringLiteral(".corrupt");
        // QFile::rename does not replace an existing file, so an earlier copy goes first and only
        // the latest unreadable file is kept. Moving it away keeps the next save from writing over
        // it.
        QFile::remove(aside);
        QFile::rename(mPath, aside);
        VLSystemLog(VLFormat(QStringLiteral("Settings file %@ is unreadable (%@); kept as %@"),
                             mPath, e.what(), aside));
    }
}

void VLUserDefaults::save()
{
    // The folder may not exist before the first save.
    QDir().mkpath(QFileInfo(mPath).absolutePath());
    VLPlistWriter::writeFile(mPath.toStdString(), VLVariantToPlist(mPersistent));
}
