#pragma once

#include <QString>

// The user's music folder: XDG_MUSIC_DIR of the user-dirs file under $XDG_CONFIG_HOME (set by
// the desktop, usually ~/Music), or ~/Music where there is none. Any thread.
namespace VLUserMusicFolder
{

QString path();
// Whether the folder (or one below it) holds a media file; looks at a bounded number of entries.
bool holdsMusic(const QString& folder);

} // namespace VLUserMusicFolder
