// Track and playlist records <-> the embedded player's library data.
#include "VLEmbeddedLibraryRecords.h"

#include <algorithm>

namespace
{

// A value of any other type reads as an empty text instead of failing, so one malformed field does
// not stop the rest of the record from loading.
QString text(const VLPlistValue& value)
{
    return value.type() == VLPlistValue::Type::String ? QString::fromStdString(value.asString())
                                                      : QString();
}

// Reals are cut toward zero (3.9 gives 3). Any other type, even a string holding digits, gives 0.
int64_t number(const VLPlistValue& value)
{
    if (value.type() == VLPlistValue::Type::Integer)
        return value.asInteger();
    if (value.type() == VLPlistValue::Type::Real)
        return int64_t(value.asReal());
    return 0;
}

VLPlistValue str(const QString& value)
{
    return VLPlistValue::string(value.toStdString());
}

// An empty text writes no key at all, so the file does not tell an empty field from a missing one.
void putText(VLPlistValue::Dict& dict, const char* key, const QString& value)
{
    if (!value.isEmpty())
        dict.emplace_back(key, str(value));
}

// A track's own text as it stands, when it is there and not empty.
void putOwnText(VLPlistValue::Dict& dict, const char* key, const VLTextBlock& texts, int slot)
{
    if (const std::string_view utf8 = texts.utf8(slot); !utf8.empty())
        dict.emplace_back(key, VLPlistValue::string(std::string(utf8)));
}

// Zero stands for "not set" and is left out. Fields that must appear even when zero, such as the
// ids, are added directly instead of through here.
void putNumber(VLPlistValue::Dict& dict, const char* key, int64_t value)
{
    if (value != 0)
        dict.emplace_back(key, VLPlistValue::integer(value));
}

} // namespace

// Entries are applied in file order, and those that VLApplyTrackKey declines are collected in that
// same order, so a later duplicate of a known key overwrites the earlier one.
VLEmbeddedTrackData VLTrackFromRecord(const VLPlistValue& record)
{
    VLEmbeddedTrackData track;
    for (const auto& [key, value] : record.asDict())
        if (!VLApplyTrackKey(track, key, value))
            track.extras.emplace_back(key, value);
    return track;
}

// A known key counts as handled even when its value has the wrong type: a string under "Total
// Time" sets 0 and returns true, so the original value is not kept. "Rating" is clamped, so 120
// becomes 100 and -5 becomes 0.
bool VLApplyTrackKey(VLEmbeddedTrackData& track, std::string_view key, const VLPlistValue& value)
{
    if (key == "Track ID")
        track.id = int(number(value));
    else if (key == "Persistent ID")
        track.persistentID = VLPersistentIDFromString(text(value));
    else if (VLSharedText* field = VLTrackTextField(track, key))
        *field = text(value);
    else if (const int slot = VLTrackOwnTextSlot(key); slot >= 0)
        track.texts = track.texts.with(slot, value.type() == VLPlistValue::Type::String
                                                 ? VLTextBlock::Text(value.asString())
                                                 : VLTextBlock::Text());
    else if (key == "Total Time")
        track.totalTime = number(value);
    else if (key == "Track Number")
        track.trackNumber = int(number(value));
    else if (key == "Disc Number")
        track.discNumber = int(number(value));
    else if (key == "Rating")
        track.rating = int(std::clamp<int64_t>(number(value), 0, 100));
    else {
        // Both flags are set here, yet the entry is still declined, so its original value survives
        // in the extras. VLRecordFromTrack relies on this when it decides whether to add these
        // keys itself. For "Podcast" the key's presence is enough; its value is not looked at.
        if (key == "Track Type")
            track.stream = text(value) == QLatin1String("URL");
        else if (key == "Podcast")
            track.podcast = true;
        return false;
    }
    return true;
}

// The pointer leads into `track` itself, so it must not be used after the track is moved or
// destroyed.
VLSharedText* VLTrackTextField(VLEmbeddedTrackData& track, std::string_view key)
{
    if (key == "Artist")
        return &track.artist;
    if (key == "Album Artist")
        return &track.albumArtist;
    if (key == "Album")
        return &track.album;
    if (key == "Genre")
        return &track.genre;
    if (key == "Composer")
        return &track.composer;
    return nullptr;
}

// Callers must test for a result of 0 or more before using it as a slot.
int VLTrackOwnTextSlot(std::string_view key)
{
    if (key == "Name")
        return VLEmbeddedTrackData::NameText;
    if (key == "Location")
        return VLEmbeddedTrackData::LocationText;
    if (key == "Lyrics")
        return VLEmbeddedTrackData::LyricsText;
    return -1;
}

// The ids are written whatever their value, while empty texts and zero numbers are skipped. The
// extras come after the known fields, followed by the location and lyrics.
VLPlistValue VLRecordFromTrack(const VLEmbeddedTrackData& track)
{
    VLPlistValue::Dict dict;
    dict.emplace_back("Track ID", VLPlistValue::integer(track.id));
    putOwnText(dict, "Name", track.texts, VLEmbeddedTrackData::NameText);
    putText(dict, "Artist", track.artist);
    putText(dict, "Album Artist", track.albumArtist);
    putText(dict, "Composer", track.composer);
    putText(dict, "Album", track.album);
    putText(dict, "Genre", track.genre);
    putNumber(dict, "Total Time", track.totalTime);
    putNumber(dict, "Disc Number", track.discNumber);
    putNumber(dict, "Track Number", track.trackNumber);
    putNumber(dict, "Rating", track.rating);
    dict.emplace_back("Persistent ID", str(VLPersistentIDString(track.persistentID)));
    bool hasType = false;
    bool hasPodcast = false;
    // One pass copies the extras and notes whether they already hold the two keys that can also be
    // derived from flags, so neither is written twice.
    for (auto& entry : track.extras.unpack()) {
        hasType = hasType || entry.first == "Track Type";
        hasPodcast = hasPodcast || entry.first == "Podcast";
        dict.push_back(std::move(entry));
    }
    // An entry kept from the file wins over the flag. A track built without one gets "URL" when it
    // is a stream and "File" otherwise.
    if (!hasType)
        dict.emplace_back("Track Type", VLPlistValue::string(track.stream ? "URL" : "File"));
    if (track.podcast && !hasPodcast)
        dict.emplace_back("Podcast", VLPlistValue::boolean(true));
    putOwnText(dict, "Location", track.texts, VLEmbeddedTrackData::LocationText);
    putOwnText(dict, "Lyrics", track.texts, VLEmbeddedTrackData::LyricsText);
    return VLPlistValue::dict(std::move(dict));
}

// The library's tracks must be loaded first, because items are checked against them. The finished
// list is returned, and adding it to the library's playlists is left to the caller.
VLEmbeddedPlaylistData VLPlaylistFromRecord(const VLPlistValue& record, VLEmbeddedLibrary& library)
{
    VLEmbeddedPlaylistData list;
    for (const auto& [key, value] : record.asDict()) {
        if (key == "Name")
            list.name = text(value);
        else if (key == "Playlist ID")
            list.id = int(number(value));
        else if (key == "Playlist Persistent ID")
            list.persistentID = VLPersistentIDFromString(text(value));
        else if (key == "Distinguished Kind")
            list.distinguishedKind = int(number(value));
        else if (key == "Master")
            list.master = true;
        else if (key == "Playlist Items") {
            // A value that is not an array leaves the list without entries, and it is not kept in
            // the extras either.
            if (value.type() != VLPlistValue::Type::Array)
                continue;
            // With tracks 1 and 2 in the library, items 1, 9, 2, 1 append 1, 2, 1: the unknown 9
            // is dropped, and repeats are not filtered here. An item without "Track ID" is skipped
            // too.
            for (const auto& item : value.asArray())
                if (const auto* id = item.find("Track ID");
                    id && library.trackWithID(int(number(*id))))
                    library.append(list, int(number(*id)));
        } else {
            // These markers set the kind and also stay in the extras, which is how they get back
            // into the file, since VLRecordFromPlaylist does not write specialKind.
            if (key == "Folder")
                list.specialKind = VLPlaylistSpecialKind::Folder;
            else if (key == "Party Shuffle")
                list.specialKind = VLPlaylistSpecialKind::PartyShuffle;
            list.extras.emplace_back(key, value);
        }
    }
    // Done after the loop because keys may come in any order: a nonzero distinguished kind then
    // decides the kind even if "Folder" was read after it.
    if (list.distinguishedKind != 0)
        list.specialKind = VLEmbeddedLibrary::kindForDistinguishedKind(list.distinguishedKind);
    return list;
}

VLPlistValue VLRecordFromPlaylist(const VLEmbeddedPlaylistData& list)
{
    VLPlistValue::Dict dict;
    putText(dict, "Name", list.name);
    if (list.master)
        dict.emplace_back("Master", VLPlistValue::boolean(true));
    dict.emplace_back("Playlist ID", VLPlistValue::integer(list.id));
    dict.emplace_back("Playlist Persistent ID", str(VLPersistentIDString(list.persistentID)));
    putNumber(dict, "Distinguished Kind", list.distinguishedKind);
    for (const auto& entry : list.extras)
        dict.push_back(entry);
    // Works on a copy, since the list is const and its entries may be stored in a different
    // sequence from their `order`. Entries for tracks 30, 10, 20 with orders 2, 0, 1 are written
    // as 10, 20, 30.
    std::vector<VLEmbeddedEntry> items = list.entries;
    std::sort(items.begin(), items.end(),
              [](const auto& a, const auto& b) { return a.order < b.order; });
    VLPlistValue::Array array;
    array.reserve(items.size());
    for (const auto& item : items)
        array.push_back(VLPlistValue::dict({{"Track ID", VLPlistValue::integer(item.trackId)}}));
    // An empty list leaves the key out, except for the master list, which gets an empty array.
    if (!array.empty() || list.master)
        dict.emplace_back("Playlist Items", VLPlistValue::array(std::move(array)));
    return VLPlistValue::dict(std::move(dict));
}
