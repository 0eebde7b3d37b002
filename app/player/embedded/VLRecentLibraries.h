#pragma once

#include <QString>
#include <QStringList>

// The media player's recent-libraries list: "iTunesRecentDatabases" (file URL texts, the current
// library first) in $XDG_CONFIG_HOME/com.apple.iApps.plist. The file's other keys are kept.
class VLRecentLibraries
{
public:
    static QString path();
    // The list's URL texts; empty when the file is missing or unreadable.
    static QStringList read();
    // Puts the library file at `libraryPath` first in the list (once). Throws std::system_error
    // when the file cannot be written.
    static void addFirst(const QString& libraryPath);
};
