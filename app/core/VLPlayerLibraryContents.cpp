/*
 * Builds the library model's contents straight from the embedded player's data in memory. Tracks
 * come first, taken in the player's track order and stored in fixed-size blocks, with a text pool
 * shared by the whole pass; playlists follow, then the music folder from the root keys. The
 * library is only read, so whatever needs another order is sorted in a copy.
 */
#include "VLPlayerLibraryContents.h"

#include "player/embedded/VLEmbeddedLibrary.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace
{

using Key = VLTrackRecord::Key;

// The same text for every track of a kind ("File", "URL"), as the file reader keeps it.
class TextPool
{
public:
    VLSharedText text(std::string_view utf8)
    {
        // The transparent comparator lets the map be searched with the view itself, so a
        // std::string is built only for a text not met before.
        auto found = mTexts.find(utf8);
        if (found == mTexts.end())
            found = mTexts
                        .emplace(std::string(utf8),
                                 QString::fromUtf8(utf8.data(), qsizetype(utf8.size())))
                        .first;
        return found->second;
    }

private:
    std::map<std::string, VLSharedText, std::less<>> mTexts;
};

void setText(VLTrackRecord& record, Key key, const VLSharedText& text)
{
    if (!text.isNull())
        record.setText(key, text);
}

void setNumber(VLTrackRecord& record, Key key, int64_t value)
{
    if (value != 0)
        record.setInteger(key, value);
}

void fillTrack(VLTrackRecord& record, const VLEmbeddedTrackData& track, TextPool& pool)
{
    record.setInteger(Key::TrackID, track.id);
    record.setPersistentID(track.persistentID);
    record.setTexts(track.texts); // the name and the location, the player's own block
    setText(record, Key::Artist, track.artist);
    setText(record, Key::AlbumArtist, track.albumArtist);
    setText(record, Key::Album, track.album);
    setText(record, Key::Genre, track.genre);
    setText(record, Key::Composer, track.composer);
    setNumber(record, Key::TotalTime, track.totalTime);
    setNumber(record, Key::DiscNumber, track.discNumber);
    setNumber(record, Key::TrackNumber, track.trackNumber);
    if (track.podcast)
        record.setFlag(Key::Podcast, true);
    // One pass over the keys the player keeps packed; a key's first entry counts, as a look-up
    // by key would find it.
    static const uint64_t kTrackType = VLPackedDict::keyNumber("Track Type");
    // Static, so the key numbers are worked out on the first call and not again for every track.
    static const uint64_t kUnplayed = VLPackedDict::keyNumber("Unplayed");
    static const std::pair<uint64_t, Key> kFlags[] = {
        {VLPackedDict::keyNumber("Compilation"), Key::Compilation},
        {VLPackedDict::keyNumber("Disabled"), Key::Disabled},
        {VLPackedDict::keyNumber("Has Video"), Key::HasVideo}};
    // These flags are set at a key's first entry even when its type is unusable. If the first
    // "Track Type" is an integer and a second one is a string, neither is taken: the second falls
    // through to the loop below, which doesn't match it.
    bool typeSeen = false, unplayedSeen = false;
    track.extras.visit([&](const VLPackedDict::Entry& entry) {
        if (entry.key == kTrackType && !std::exchange(typeSeen, true)) {
            if (entry.type == VLPlistValue::Type::String)
                record.setText(Key::TrackType, pool.text(entry.text));
        } else if (entry.key == kUnplayed && !std::exchange(unplayedSeen, true)) {
            // "Unplayed" counts by its value, as a boolean or a number.
            if (entry.type == VLPlistValue::Type::Boolean)
                record.setFlag(Key::Unplayed, entry.boolean);
            else if (entry.type == VLPlistValue::Type::Integer)
                record.setFlag(Key::Unplayed, entry.integer != 0);
        } else {
            // These three count by presence; the entry's value is not looked at, unlike that of
            // "Unplayed".
            for (const auto& [key, flag] : kFlags)
                if (entry.key == key)
                    record.setFlag(flag, true);
        }
    });
}

bool hasKey(const VLPlistValue::Dict& dict, std::string_view key)
{
    return std::any_of(dict.begin(), dict.end(), [&](const auto& e) { return e.first == key; });
}

VLPlaylistRecord playlistRecord(const VLEmbeddedPlaylistData& list)
{
    VLPlaylistRecord record;
    record.name = list.name;
    record.playlistID = list.id;
    record.hasPlaylistID = true;
    record.distinguishedKind = list.distinguishedKind;
    // A kind of 0 stands for a list without one.
    record.hasDistinguishedKind = list.distinguishedKind != 0;
    record.master = list.master;
    // For these three only the key's presence matters, not its value, so a list that carries
    // "Visible" at all is taken as hidden.
    record.hasSmartInfo = hasKey(list.extras, "Smart Info");
    record.hidden = hasKey(list.extras, "Visible");
    record.folder = hasKey(list.extras, "Folder");
    // The entries are sorted by their order field, in a copy because the list is const. Track 7
    // with order 2 and track 9 with order 1 give the ids 9, 7. Entries with equal order may come
    // out either way round, as std::sort is not stable.
    std::vector<VLEmbeddedEntry> entries = list.entries;
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.order < b.order; });
    record.trackIDs.reserve(qsizetype(entries.size()));
    for (const VLEmbeddedEntry& entry : entries)
        record.trackIDs.append(entry.trackId);
    return record;
}

} // namespace

VLLibraryContents VLPlayerLibraryContents(const VLEmbeddedLibrary& library)
{
    // Records are made in blocks, one allocation for many, as the file reader makes them.
    constexpr size_t kBlockSize = 2048;
    auto tracks = std::make_shared<VLTrackMap>();
    tracks->reserve(qsizetype(library.trackOrder.size()));
    std::shared_ptr<std::vector<VLTrackRecord>> block;
    TextPool pool;
    for (const int id : library.trackOrder) {
        const auto found = library.tracks.find(id);
        // An id in the order list that has no track is skipped before it can take up a slot in a
        // block.
        if (found == library.tracks.end())
            continue;
        // A block must never grow past its reserved size: the references made below hold plain
        // pointers into it, and a reallocation would leave them dangling. A full block is
        // therefore replaced by a new one; 5000 tracks fill blocks of 2048, 2048 and 904.
        if (!block || block->size() == kBlockSize) {
            block = std::make_shared<std::vector<VLTrackRecord>>();
            block->reserve(kBlockSize);
        }
        VLTrackRecord& record = block->emplace_back();
        fillTrack(record, found->second, pool);
        // The reference is given the block as well as the record's address, because the local
        // pointer lets go of this block when the next one starts.
        tracks->insert(qint64(id), VLTrackRef(block, &record));
    }

    VLLibraryContents contents;
    contents.tracks = std::move(tracks);
    for (const auto& list : library.playlists)
        contents.playlists.append(playlistRecord(*list));
    // The loop doesn't stop at a match, so the last "Music Folder" holding a string wins; one of
    // another type is passed over.
    for (const auto& [key, value] : library.rootExtras)
        if (key == "Music Folder" && value.type() == VLPlistValue::Type::String)
            contents.musicFolder = QString::fromStdString(value.asString());
    return contents;
}
