#pragma once

#include <QString>
#include <QVariantMap>

class VLNotificationCenter;
class VLUserDefaults;

// Where the files of a library copied from another machine are on this one. A library names its
// media files by "Location" URLs of the machine that wrote it (file://localhost/Users/...,
// file://localhost/C:/Users/...) and names the folder that holds them as its "Music Folder". The
// setting "MusicFolderLocations" maps a library's "Music Folder" (the URL text) to the local
// folder that holds that folder's contents here; a location under the music folder is then found
// at the same relative path under the local folder.
//
// A value: any thread. The setting itself is read and written on the main thread.
class VLMusicFolder
{
public:
    static inline const QString kSettingKey = QStringLiteral("MusicFolderLocations");
    // Posted on the program's centre when a mapping is stored (object: the "Music Folder" text).
    static inline const QString kChangedNotification =
        QStringLiteral("MusicFolderLocationsChanged");

    VLMusicFolder() = default;
    // `musicFolder`: the library's "Music Folder" URL text; `localFolder`: a local path, or
    // empty when the library's folder is not mapped.
    VLMusicFolder(QString musicFolder, QString localFolder);
    // The mapping the settings hold for a library whose "Music Folder" is `musicFolder`.
    static VLMusicFolder fromDefaults(const VLUserDefaults& defaults, const QString& musicFolder);
    // The same from the setting's value, `locations`. Any thread.
    static VLMusicFolder fromLocations(const QVariantMap& locations, const QString& musicFolder);
    // Stores the mapping and posts kChangedNotification. Throws std::system_error when the
    // settings cannot be written (the mapping holds for this run all the same).
    static void remember(VLUserDefaults& defaults, VLNotificationCenter& center,
                         const QString& musicFolder, const QString& localFolder);

    const QString& musicFolder() const { return mMusicFolder; }
    const QString& localFolder() const { return mLocalFolder; }
    bool isMapped() const { return !mLocalFolder.isEmpty(); }
    bool operator==(const VLMusicFolder&) const = default;

    // The decoded path of a file URL text: "file://localhost/C:/A%20B.mp3" and
    // "file:///C:/A%20B.mp3" give "/C:/A B.mp3". Empty for any other text.
    static QString pathOfFileURL(const QString& location);
    // The path of `location` relative to the folder `musicFolder` (both URL texts), as
    // "Music/Artist/Album/01 Song.mp3"; empty when it is not under it. Windows paths (with a
    // drive letter) compare without regard to case.
    static QString relativePath(const QString& location, const QString& musicFolder);
    // Where the file of `location` is here: under the local folder when the location lies in the
    // mapped music folder, else the location's own path. Empty for a location that is no file URL.
    QString localPath(const QString& location) const;

    // A folder at or below `root` (searched breadth first, at most `depth` levels down and a
    // bounded number of folders) in which `relative` names an existing file; empty when none.
    static QString findFolderHolding(const QString& root, const QString& relative, int depth = 3);

private:
    QString mMusicFolder;
    QString mLocalFolder;
};
