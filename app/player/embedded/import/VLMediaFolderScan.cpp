/*
 * Walks the given files and folders recursively and gathers the paths that pass the media file
 * test. One Scan holds the state of the walk: add() sorts a path into folder, file or missing,
 * addFolder() calls add() again for its entries, and addFile() appends to the result. The two sets
 * live for one call, so nothing carries over from scan to scan.
 */
#include "VLMediaFolderScan.h"

#include "player/embedded/VLMediaFileInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace
{

struct Scan {
    const std::atomic<bool>& cancel;
    QStringList& unreadable;
    QStringList files;
    QSet<QString> seenFiles;
    QSet<QString> seenFolders;

    void addFile(const QFileInfo& info)
    {
        if (!VLMediaFileInfo::isMediaFile(info.fileName()))
            return;
        const QString path = info.absoluteFilePath();
        if (!seenFiles.contains(path)) {
            seenFiles.insert(path);
            files.append(path);
        }
    }

    void addFolder(const QFileInfo& folder)
    {
        const QString canonical = folder.canonicalFilePath();
        // The canonical path is empty when the folder vanished after isDir() saw it.
        if (canonical.isEmpty() || seenFolders.contains(canonical))
            return;
        // Marked before its entries are read, so a link inside that leads back here finds the
        // folder seen and the recursion ends.
        seenFolders.insert(canonical);
        QDir dir(folder.absoluteFilePath());
        if (!dir.isReadable()) {
            unreadable.append(folder.absoluteFilePath());
            return;
        }
        // DirsLast puts the files of a folder before those of its subfolders.
        const auto entries = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot |
                                                   QDir::Hidden | QDir::System,
                                               QDir::Name | QDir::DirsLast);
        for (const QFileInfo& entry : entries) {
            if (cancel)
                return;
            add(entry);
        }
    }

    void add(const QFileInfo& info)
    {
        if (info.isDir())
            addFolder(info);
        else if (info.isFile())
            addFile(info);
        else if (!info.exists() && !info.isSymLink())
            unreadable.append(info.absoluteFilePath());
        // a dangling link, a socket or a device: not music, not an error
    }
};

} // namespace

QStringList VLScanMediaFiles(const QStringList& paths, const std::atomic<bool>& cancel,
                             QStringList& unreadable)
{
    Scan scan{cancel, unreadable, {}, {}, {}};
    for (const QString& path : paths) {
        if (cancel)
            break;
        scan.add(QFileInfo(path));
    }
    return scan.files;
}
