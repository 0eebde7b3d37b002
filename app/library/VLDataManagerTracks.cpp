/*
 * Answers which tracks belong to the selected album, the filtered row, an artist, a genre or a
 * playlist. The queries collect track references from the album items or from the whole library,
 * and those that sort use one of two stable orders: disc, track number and collated name, or name
 * by code point. The selection counts positions in the filtered items, while tracksOfItemAtIndex
 * counts them in the unfiltered ones, so an index from one must not be used with the other. An
 * empty optional means there was nothing to look in, which differs from a present but empty list.
 */
#include "VLDataManager.h"
#include "VLImageFlowBrowser.h"
#include "VLWildcard.h"
#include "log/VLLog.h"
#include "text/VLFormat.h"

#include <QCollator>
#include <QSet>
#include <algorithm>

namespace
{

using Key = VLTrackRecord::Key;

// Compares by code point: UTF-16 units order code points except that surrogates (U+D800-DFFF,
// which carry U+10000 and up) must sort after U+E000-FFFF.
int compareCodePoints(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x == y)
            continue;
        // The shift is needed just when both units are at or above 0xD800; otherwise plain order
        // is right. U+FF5E against U+1F600 compares 0xFF5E with the lead surrogate 0xD83D; the
        // shift turns them into 0xF75E and 0xF83D, so U+FF5E rightly comes first.
        if (x >= 0xD800 && y >= 0xD800) {
            x = x >= 0xE000 ? char16_t(x - 0x800) : char16_t(x + 0x2000);
            y = y >= 0xE000 ? char16_t(y - 0x800) : char16_t(y + 0x2000);
        }
        return x < y ? -1 : 1;
    }
    // With one text a prefix of the other, the shorter comes first.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// A missing number sorts before every number.
int compareNumbers(const VLTrackRecord& a, const VLTrackRecord& b, Key key, qint64 va, qint64 vb)
{
    const bool ha = a.has(key);
    const bool hb = b.has(key);
    if (ha != hb)
        return ha ? 1 : -1;
    // When both numbers are missing, the passed values are ignored and the tracks tie, which lets
    // the next criterion decide.
    if (!ha || va == vb)
        return 0;
    return va < vb ? -1 : 1;
}

// One record stands in for every missing track, so a change made through one reference would show
// in all of them.
const VLTrackRef& emptyRecord()
{
    static const VLTrackRef empty = std::make_shared<VLTrackRecord>();
    return empty;
}

} // namespace

// Works on its own copy of the list and leaves the caller's order alone. Disc 1 track 10 comes
// before disc 2 track 1, and a track without a disc number comes before both. Full ties keep their
// incoming order.
VLTrackList VLDataManager::sortTracks(VLTrackList tracks)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(tracks.begin(), tracks.end(), [&](const VLTrackRef& a, const VLTrackRef& b) {
        if (int r = compareNumbers(*a, *b, Key::DiscNumber, a->discNumber(), b->discNumber()))
            return r < 0;
        if (int r = compareNumbers(*a, *b, Key::TrackNumber, a->trackNumber(), b->trackNumber()))
            return r < 0;
        // A nameless track goes first. This must be settled before the collator runs, so that a
        // missing name is not treated as equal to an empty one.
        if (a->has(Key::Name) != b->has(Key::Name))
            return !a->has(Key::Name);
        return collator.compare(a->name(), b->name()) < 0;
    });
    return tracks;
}

// Ignores disc and track numbers and respects case: "Zebra" (U+005A) comes before "apple"
// (U+0061), the reverse of what the collator in sortTracks gives.
VLTrackList VLDataManager::sortContextual(VLTrackList tracks)
{
    std::stable_sort(tracks.begin(), tracks.end(), [](const VLTrackRef& a, const VLTrackRef& b) {
        if (a->has(Key::Name) != b->has(Key::Name))
            return !a->has(Key::Name);
        return compareCodePoints(a->name(), b->name()) < 0;
    });
    return tracks;
}

// The pointer is borrowed from the filtered list, so it must not be kept across a change of that
// list. No selection (-1) or an index past the end gives null.
const VLImageFlowItem* VLDataManager::selectedItem() const
{
    const int index = mBrowser.selectedIndex();
    if (index < 0 || index >= mFilteredFlowItemsArray.size())
        return nullptr;
    return mFilteredFlowItemsArray.at(index).get();
}

// Keeps the tracks of the chosen playlist when it is not the first (the whole library).
std::optional<VLTrackList> VLDataManager::narrowedToPlaylist(const VLTrackList& tracks) const
{
    if (mCurrentPlaylistIndex == 0 || mCurrentPlaylistIndex >= mPlaylistsArray.size())
        return tracks;
    // The set makes each lookup cheap and folds repeated IDs. The result therefore follows the
    // order of `tracks`, not that of the playlist, and a track listed twice in the playlist
    // appears once for each time it is in `tracks`.
    const QList<qint64>& ids = mPlaylistsArray.at(mCurrentPlaylistIndex).trackIDs;
    const QSet<qint64> inPlaylist(ids.cbegin(), ids.cend());
    VLTrackList kept;
    for (const VLTrackRef& track : tracks) {
        if (track->has(Key::TrackID) && inPlaylist.contains(track->trackID()))
            kept.append(track);
    }
    return kept;
}

std::optional<VLTrackList> VLDataManager::tracksOfCurrentSelection()
{
    try {
        const VLImageFlowItem* item = selectedItem();
        if (!item || item->tracks().isEmpty())
            return std::nullopt;
        // Narrowing keeps the order it is given, so sorting first is enough. The list can be
        // present yet empty, when the playlist holds none of the album's tracks.
        return narrowedToPlaylist(sortTracks(item->tracks()));
    } catch (const std::exception& e) {
        VLSystemLog(VLFormat("tracksOfCurrentSelection returned error: %@", e.what()));
        return std::nullopt;
    }
}

std::optional<QList<VLTrackList>> VLDataManager::tracksOfFilteredItems()
{
    try {
        if (mFilteredFlowItemsArray.isEmpty())
            return std::nullopt;
        QList<VLTrackList> lists;
        lists.reserve(mFilteredFlowItemsArray.size());
        // An album with no track in the playlist still adds an empty list, so list i belongs to
        // filtered item i. The dereference relies on narrowedToPlaylist returning a list on every
        // path.
        for (const VLImageFlowItemRef& item : std::as_const(mFilteredFlowItemsArray))
            lists.append(*narrowedToPlaylist(item->tracks()));
        return lists;
    } catch (const std::exception& e) {
        VLSystemLog(VLFormat("tracksOfFilteredItems returned error: %@", e.what()));
        return std::nullopt;
    }
}

std::optional<QStringList> VLDataManager::nameOfTracksOfCurrentSelection()
{
    try {
        const std::optional<VLTrackList> tracks = tracksOfCurrentSelection();
        if (!tracks)
            return std::nullopt;
        QStringList names;
        // One name per track, in the order of tracksOfCurrentSelection, so positions in the two
        // results correspond.
        for (const VLTrackRef& track : *tracks)
            names.append(track->name());
        return names;
    } catch (const std::exception& e) {
        VLSystemLog(VLFormat("Could not get tracks of current selection! Error: %@", e.what()));
        return std::nullopt;
    }
}

std::optional<VLTrackList>
VLDataManager::tracksOfItemContainingPeristentID(const QString& persistentID) const
{
    // Searches the unfiltered albums, so a track hidden by the current filter is still found. The
    // first album that holds it wins.
    for (const VLImageFlowItemRef& item : mFlowItemsArray) {
        for (const VLTrackRef& track : item->tracks()) {
            if (track->hasPersistentID(persistentID))
                return item->tracks();
        }
    }
    return std::nullopt;
}

// Gives the whole album; unlike tracksOfCurrentSelection, it does not narrow to the current
// playlist.
std::optional<VLTrackList> VLDataManager::allTracksByAlbum() const
{
    const VLImageFlowItem* item = selectedItem();
    if (!item || item->tracks().isEmpty())
        return std::nullopt;
    return sortContextual(item->tracks());
}

std::optional<VLTrackList> VLDataManager::allTracksByArtist() const
{
    const VLImageFlowItem* item = selectedItem();
    if (!item)
        return std::nullopt;
    // The shown artist serves as a wildcard pattern over the whole library. Tracks without an
    // artist are left out, and no match at all gives none rather than an empty list.
    const QString pattern = item->imageSubtitle();
    VLTrackList matching;
    for (const VLTrackRef& track : mAllTracks->records()) {
        if (track->has(Key::Artist) && VLWildcardMatch(pattern, track->artist()))
            matching.append(track);
    }
    if (matching.isEmpty())
        return std::nullopt;
    return sortContextual(std::move(matching));
}

std::optional<VLTrackList> VLDataManager::allTracksByGenre() const
{
    const VLImageFlowItem* item = selectedItem();
    if (!item || item->tracks().isEmpty() || !item->tracks().first()->has(Key::Genre))
        return std::nullopt;
    // The first track's genre stands for the whole album; the genres of its other tracks are not
    // consulted.
    const QString pattern = item->tracks().first()->genre();
    VLTrackList matching;
    for (const VLTrackRef& track : mAllTracks->records()) {
        if (track->has(Key::Genre) && VLWildcardMatch(pattern, track->genre()))
            matching.append(track);
    }
    return sortContextual(std::move(matching));
}

std::optional<VLTrackList> VLDataManager::tracksOfItemAtIndex(int index) const
{
    if (index < 0 || index >= mFlowItemsArray.size())
        return std::nullopt;
    return mFlowItemsArray.at(index)->tracks();
}

std::optional<VLTrackList> VLDataManager::tracksOfPlaylist(int index) const
{
    if (index < 0 || index >= mPlaylistsArray.size())
        return std::nullopt;
    VLTrackList tracks;
    const QList<qint64>& ids = mPlaylistsArray.at(index).trackIDs;
    tracks.reserve(ids.size());
    for (qint64 id : ids) {
        VLTrackRef track = mAllTracks->find(id);
        // An ID the library does not know keeps its place with the shared empty record, so
        // position i still matches the playlist's i-th ID. IDs 5, 9, 5 with 9 unknown give track
        // 5, an empty record and track 5 again.
        tracks.append(track ? std::move(track) : emptyRecord());
    }
    return tracks;
}
