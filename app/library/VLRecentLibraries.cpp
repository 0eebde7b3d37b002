/*
 * Builds the path of the recent-libraries list and searches such a list for the first entry that
 * names a file on disk. A missing, malformed or differently shaped list gives no path instead of
 * an error.
 */
#include "VLRecentLibraries.h"

#include "VLFileURL.h"
#include "plist/VLPlistError.h"
#include "plist/VLPlistReader.h"

#include <QFileInfo>
#include <QStandardPaths>

QString VLRecentLibrariesPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/com.apple.iApps.plist");
}

std::optional<QString> VLRecentLibraryPath(const QString& listPath)
{
    if (!QFileInfo::exists(listPath))
        return std::nullopt;
    VLPlistValue root;
    try {
        root = VLPlistReader::readFile(listPath.toStdString());
    } catch (const VLPlistError&) {
        return std::nullopt;
    }
    if (root.type() != VLPlistValue::Type::Dict)
        return std::nullopt;
    const VLPlistValue* list = root.find("iTunesRecentDatabases");
    if (!list || list->type() != VLPlistValue::Type::Array)
        return std::nullopt;
    for (const VLPlistValue& entry : list->asArray()) {
        // An entry of another type is passed over, so it does not hide later ones.
        if (entry.type() != VLPlistValue::Type::String)
            continue;
        const auto path = VLPathFromFileURL(QString::fromStdString(entry.asString()));
        // A directory at that path does not count.
        if (path && QFileInfo(*path).isFile())
            return path;
    }
    return std::nullopt;
}
