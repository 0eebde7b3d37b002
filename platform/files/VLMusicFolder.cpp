/*
 * Translates the file URLs of a library written on another machine into paths on this one. The
 * factories look up the local folder stored for the library's music folder; localPath() then cuts
 * the music folder off a location with relativePath() and puts the rest under the local folder.
 * Both URLs pass through pathOfFileURL() first, so they are compared as decoded paths.
 * findFolderHolding() stands apart: it searches the disk and neither reads nor changes the
 * setting.
 */
#include "VLMusicFolder.h"

#include "defaults/VLUserDefaults.h"
#include "notifications/VLNotificationCenter.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <deque>

namespace
{

bool hasDriveLetter(const QString& path)
{
    // "/C:/Music" passes: slash, letter, colon. The size is tested first to keep the three indexes
    // in range.
    return path.size() >= 3 && path[0] == u'/' && path[1].isLetter() && path[2] == u':';
}

// Folders looked at by findFolderHolding before it gives up.
constexpr int kMaxFolders = 4000;

} // namespace

VLMusicFolder::VLMusicFolder(QString musicFolder, QString localFolder)
    : mMusicFolder(std::move(musicFolder)), mLocalFolder(std::move(localFolder))
{
}

VLMusicFolder VLMusicFolder::fromDefaults(const VLUserDefaults& defaults,
                                          const QString& musicFolder)
{
    return fromLocations(defaults.dictionaryForKey(kSettingKey), musicFolder);
}

VLMusicFolder VLMusicFolder::fromLocations(const QVariantMap& locations, const QString& musicFolder)
{
    if (musicFolder.isEmpty())
        return {};
    // A library without an entry gives an invalid QVariant, whose text is empty, so the result is
    // not mapped.
    return VLMusicFolder(musicFolder, locations.value(musicFolder).toString());
}

void VLMusicFolder::remember(VLUserDefaults& defaults, VLNotificationCenter& center,
                             const QString& musicFolder, const QString& localFolder)
{
    QVariantMap map = defaults.dictionaryForKey(kSettingKey);
    map.insert(musicFolder, localFolder);
    try {
        defaults.setObject(kSettingKey, map);
    } catch (...) {
        center.post(kChangedNotification, musicFolder);
        throw;
    }
    center.post(kChangedNotification, musicFolder);
}

QString VLMusicFolder::pathOfFileURL(const QString& location)
{
    static const QString kScheme = QStringLiteral("file://");
    if (!location.startsWith(kScheme, Qt::CaseInsensitive))
        return {};
    QStringView rest = QStringView(location).mid(kScheme.size());
    // Only the prefix is tested here; a longer host name that begins with it leaves no slash at
    // the front and is refused below.
    if (rest.startsWith(u"localhost", Qt::CaseInsensitive))
        rest = rest.mid(9);
    if (!rest.startsWith(u'/'))
        return {}; // a file on another host
    // Only percent escapes are decoded; a "#" or "?" in the text stays part of the path.
    return QUrl::fromPercentEncoding(rest.toUtf8());
}

QString VLMusicFolder::relativePath(const QString& location, const QString& musicFolder)
{
    QString folder = pathOfFileURL(musicFolder);
    const QString path = pathOfFileURL(location);
    if (folder.isEmpty() || path.isEmpty())
        return {};
    // The closing slash makes the prefix end at a folder boundary: "/Music" must not match
    // "/Music2/a.mp3".
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const Qt::CaseSensitivity cs = hasDriveLetter(folder) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // The folder itself is refused by its size, so an empty result always means "not under it",
    // which localPath() relies on.
    if (path.size() <= folder.size() || !path.startsWith(folder, cs))
        return {};
    return path.mid(folder.size());
}

QString VLMusicFolder::localPath(const QString& location) const
{
    if (isMapped()) {
        const QString relative = relativePath(location, mMusicFolder);
        if (!relative.isEmpty())
            return QDir(mLocalFolder).filePath(relative);
    }
    return pathOfFileURL(location);
}

QString VLMusicFolder::findFolderHolding(const QString& root, const QString& relative, int depth)
{
    if (root.isEmpty() || relative.isEmpty())
        return {};
    std::deque<std::pair<QString, int>> folders{{QDir(root).absolutePath(), 0}};
    int looked = 0;
    // Taking from the front and adding at the back visits all folders of one level before the
    // next, so the shallowest match wins. The count covers folders tested, not folders queued.
    while (!folders.empty() && looked++ < kMaxFolders) {
        auto [folder, level] = folders.front();
        folders.pop_front();
        if (QFileInfo(QDir(folder).filePath(relative)).isFile())
            return folder;
        // Folders at the last level are still tested, but not opened: with depth 3, children of
        // level 3 are never queued.
        if (level >= depth)
            continue;
        const QStringList children =
            QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& child : children)
            folders.emplace_back(QDir(folder).filePath(child), level + 1);
    }
    return {};
}
