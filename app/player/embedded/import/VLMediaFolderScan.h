#pragma once

#include <QStringList>
#include <atomic>

// The media files (by extension) under files and folders, depth first in name order, each once.
// Symbolic links are followed, but a folder is entered once however it is reached, so a link
// loop ends. Folders that cannot be listed and paths that do not exist go to `unreadable`.
// Stops early, with what it found so far, when `cancel` is set. Any thread.
QStringList VLScanMediaFiles(const QStringList& paths, const std::atomic<bool>& cancel,
                             QStringList& unreadable);
