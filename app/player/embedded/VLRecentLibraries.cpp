/*
 * Keeps a list of library URLs under one key of a property list file. Reading takes the strings
 * found under that key; adding reads the list, puts the given library in front and writes the
 * whole dictionary back.
 */
#include "VLRecentLibraries.h"

#include "plist/VLPlistError.h"
#include "plist/VLPlistReader.h"
#include "plist/VLPlistWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace
{

const char* const kKey = "iTunesRecentDatabases";

// A missing file, a plist error or a root of another type gives an empty dictionary, so callers
// can look up and set keys without checking first.
VLPlistValue readRoot()
{
    try {
        if (QFileInfo::exists(VLRecentLibraries::path())) {
            VLPlistValue root = VLPlistReader::readFile(VLRecentLibraries::path().toStdString());
            if (root.type() == VLPlistValue::Type::Dict)
                return root;
        }
    } catch (const VLPlistError&) {
    }
    return VLPlistValue::dict();
}

} // namespace

QString VLRecentLibraries::path()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/com.apple.iApps.plist");
}

QStringList VLRecentLibraries::read()
{
    QStringList urls;
    const VLPlistValue root = readRoot();
    const VLPlistValue* list = root.find(kKey);
    if (list && list->type() == VLPlistValue::Type::Array)
        for (const auto& item : list->asArray())
            if (item.type() == VLPlistValue::Type::String)
                urls.append(QString::fromStdString(item.asString()));
    return urls;
}

void VLRecentLibraries::addFirst(const QString& libraryPath)
{
    QString url =
        QUrl::fromLocalFile(QFileInfo(libraryPath).absoluteFilePath()).toString(QUrl::FullyEncoded);
    VLPlistValue::Array list{VLPlistValue::string(url.toStdString())};
    // Entries are compared as parsed URLs, not as text, and an older entry for the same library is
    // left out: [B, A] with A added becomes [A, B].
    for (const QString& other : read())
        if (QUrl(other) != QUrl(url))
            list.push_back(VLPlistValue::string(other.toStdString()));
    VLPlistValue root = readRoot();
    root.set(kKey, VLPlistValue::array(std::move(list)));
    QDir().mkpath(QFileInfo(path()).absolutePath());
    VLPlistWriter::writeFile(path().toStdString(), root);
}
