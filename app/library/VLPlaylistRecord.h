#pragma once

#include <QList>
#include <QString>

// One playlist of the library file: the keys the program reads of it. A value type; the track
// id list is shared implicitly, so copies are cheap.
struct VLPlaylistRecord {
    QString name;                 // "Name" (null when missing)
    qint64 playlistID = 0;        // "Playlist ID"
    qint64 distinguishedKind = 0; // "Distinguished Kind"; 0 when absent
    bool hasPlaylistID = false;
    bool hasDistinguishedKind = false;
    bool hasSmartInfo = false; // "Smart Info" present: a smart list
    bool master = false;       // "Master" present
    bool hidden = false;       // "Visible" present (it is written only when false)
    bool folder = false;       // "Folder" present
    QList<qint64> trackIDs;    // "Track ID" of each "Playlist Items" entry, in list order
};
