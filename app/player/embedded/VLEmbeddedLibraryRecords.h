#pragma once

#include "VLEmbeddedLibrary.h"

// Conversions between the library file's records and the embedded player's data. A record's keys
// that the player does not use go to `extras` and come back unchanged. Any thread.
VLEmbeddedTrackData VLTrackFromRecord(const VLPlistValue& record);
// Sets the field of `track` that `key` names; false when the player keeps the entry in `extras`
// (it also marks "Track Type" URL and "Podcast", which are kept there too).
bool VLApplyTrackKey(VLEmbeddedTrackData& track, std::string_view key, const VLPlistValue& value);
// The shared text field of `track` that `key` names ("Artist", "Album", ...); null for any other
// key.
VLSharedText* VLTrackTextField(VLEmbeddedTrackData& track, std::string_view key);
// The place in a track's own texts of the text that `key` names ("Name", "Location", "Lyrics");
// -1 for any other key.
int VLTrackOwnTextSlot(std::string_view key);
VLPlistValue VLRecordFromTrack(const VLEmbeddedTrackData& track);
// The playlist's "Playlist Items" become entries appended through `library`; items naming tracks
// the library does not hold are dropped.
VLEmbeddedPlaylistData VLPlaylistFromRecord(const VLPlistValue& record, VLEmbeddedLibrary& library);
VLPlistValue VLRecordFromPlaylist(const VLEmbeddedPlaylistData& playlist);
