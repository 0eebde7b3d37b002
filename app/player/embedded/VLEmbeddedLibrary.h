#pragma once

#include "VLPackedDict.h"
#include "player/VLScriptingTypes.h"
#include "plist/VLPlistValue.h"
#include "text/VLSharedText.h"
#include "text/VLTextBlock.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

// One track of the embedded player's library. The keys the player uses are fields; every other
// key of the library file's record is kept in `extras` (packed) and written back as it was read.
// The texts many tracks repeat (artists, albums, genres, composers) are held once for all of them
// (VLSharedText); the track's own texts are UTF-8 in one block (`texts`), read through the
// accessors.
struct VLEmbeddedTrackData {
    // The places of the track's own texts in `texts`. The name and the location come first, as
    // the library model's records take them (VLTrackRecord::setTexts).
    enum Text { NameText, LocationText, LyricsText };

    int id = 0;
    int rating = 0;
    uint64_t persistentID = 0;
    int64_t totalTime = 0; // milliseconds
    int trackNumber = 0, discNumber = 0;
    bool stream = false;
    bool podcast = false;
    VLSharedText artist, albumArtist, album, genre, composer;
    VLTextBlock texts; // name, location (a file URL, or the stream's address), lyrics
    VLPackedDict extras;

    QString name() const { return texts.text(NameText); }
    QString location() const { return texts.text(LocationText); }
    QString lyrics() const { return texts.text(LyricsText); }
    void setName(const QString& name) { texts = texts.with(NameText, name); }
    void setLocation(const QString& location) { texts = texts.with(LocationText, location); }
    void setLyrics(const QString& lyrics) { texts = texts.with(LyricsText, lyrics); }
};

// One place of a track in a playlist. `order` is the place in insertion order, which the list
// returns to when shuffle is switched off; the entry id stays with the entry while it moves.
struct VLEmbeddedEntry {
    uint64_t entryId;
    uint64_t order;
    int trackId;
};

struct VLEmbeddedPlaylistData {
    int id = 0;
    uint64_t persistentID = 0;
    QString name;
    int distinguishedKind = 0;
    VLPlaylistSpecialKind specialKind = VLPlaylistSpecialKind::None;
    bool master = false;
    bool shuffle = false;
    VLSongRepeat repeat = VLSongRepeat::Off;
    std::vector<VLEmbeddedEntry> entries; // play order (shuffled while shuffle is on)
    VLPlistValue::Dict extras;
};

// The embedded player's library: its tracks and its playlists in the player's order (the master
// list first as read). Plain data; VLEmbeddedCore guards it.
struct VLEmbeddedLibrary {
    std::unordered_map<int, VLEmbeddedTrackData> tracks;
    std::vector<int> trackOrder; // the file's order, new tracks at the end
    std::vector<std::unique_ptr<VLEmbeddedPlaylistData>> playlists;
    VLPlistValue::Dict rootExtras; // the file's other top-level keys
    uint64_t libraryPersistentID = 0;
    int nextTrackID = 1;
    int nextPlaylistID = 1;
    uint64_t nextEntryID = 1;
    uint64_t nextOrder = 1;

    VLEmbeddedPlaylistData* playlistWithID(int id);
    VLEmbeddedPlaylistData* masterPlaylist();
    // The library's main list: the "Music" list, else the master list.
    VLEmbeddedPlaylistData* mainPlaylist();
    VLEmbeddedTrackData* trackWithID(int id);
    // By "Location", compared as the file's path for file URLs. Builds an index on first use.
    VLEmbeddedTrackData* trackWithLocation(const QString& location);
    // Adds a track at the end of the library's track order (not to any playlist).
    VLEmbeddedTrackData& addTrack(VLEmbeddedTrackData track);
    // Removes the track and every entry of it in every playlist.
    void removeTrack(int id);

    // Appends `trackId` to `playlist`; returns the new entry's id.
    uint64_t append(VLEmbeddedPlaylistData& playlist, int trackId);
    // A fresh persistent identifier, derived from the library's and a counter (deterministic).
    uint64_t makePersistentID();
    // The special kind of a library file's "Distinguished Kind" (and its older marks).
    static VLPlaylistSpecialKind kindForDistinguishedKind(int kind);

private:
    uint64_t mPersistentCounter = 0;
    QHash<QString, int> mLocationIndex;
    bool mLocationIndexValid = false;
};

// The key under which two locations are the same file: the local path of a file URL ("localhost"
// counts as no host), the text itself for any other.
QString VLLocationKey(const QString& location);
// Hexadecimal text of a persistent identifier: sixteen upper-case digits.
QString VLPersistentIDString(uint64_t persistentID);
// The identifier of such a text; 0 when it is not one.
uint64_t VLPersistentIDFromString(const QString& text);
