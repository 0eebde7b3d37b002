/*
 * Finds the user's music folder through Qt's standard paths, and tests whether a folder tree holds
 * media by walking it until the first hit.
 */
#include "VLUserMusicFolder.h"

#include "player/embedded/VLMediaFileInfo.h"

#include <QDir>
#include <QDirIterator>
#include <QStandardPaths>

namespace
{

constexpr int kMostEntriesLookedAt = 20000;

} // namespace

QString VLUserMusicFolder::path()
{
    const QString found = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    return found.isEmpty() ? QDir::homePath() + QStringLiteral("/Music") : found;
}

bool VLUserMusicFolder::holdsMusic(const QString& folder)
{
    if (folder.isEmpty() || QDir(folder) == QDir::home())
        return false; // a desktop without a music folder names the home itself
    QDirIterator entries(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // Only files count, as the filter passes no folders; when the first 20000 are not media the
    // answer is false, whatever comes after.
    for (int looked = 0; entries.hasNext() && looked < kMostEntriesLookedAt; ++looked)
        if (VLMediaFileInfo::isMediaFile(entries.next()))
            return true;
    return false;
}
