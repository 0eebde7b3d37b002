#pragma once

#include <QString>
#include <optional>

// The media player's recent-libraries list: $XDG_CONFIG_HOME/com.apple.iApps.plist.
QString VLRecentLibrariesPath();

// The path of the first library named in the list "iTunesRecentDatabases" (file URL texts) of the
// property list at `listPath` whose file exists; none when the file is missing, unreadable, not a
// dictionary, or names no existing file. Any thread.
std::optional<QString> VLRecentLibraryPath(const QString& listPath);
