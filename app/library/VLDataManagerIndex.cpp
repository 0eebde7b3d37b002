#include "VLDataManager.h"
#include "VLDataManagerSync.h"
#include "VLDiacritics.h"
#include "VLImageFlowBrowser.h"
#include "defaults/VLUserDefaults.h"
#include "log/VLLog.h"
#include "text/VLFormat.h"
#include "text/VLLocalized.h"
#include "thread/VLMainThread.h"

#include <QHash>
#include <algorithm>
#include <numeric>

namespace
{

// Stands for a missing artist or album in an album key, so that a missing value and an empty
// text give different keys. No library text holds U+0001.
const QString kMissing = QStringLiteral("\u0001");

// A text by identity: its data and size, or none for a missing one.
using TextIdentity = std::pair<const QChar*, qsizetype>;
using TextPair = std::pair<TextIdentity, TextIdentity>;

TextIdentity identity(const std::optional<QString>& text)
{
    static const QChar empty;
    if (!text)
        return {nullptr, -1};
    return {text->isEmpty() ? &empty : text->constData(), text->size()};
}

QStringView withoutArticle(QStringView text)
{
    if (text.size() > 3 && text.left(4).compare(u"the ", Qt::CaseInsensitive) == 0)
        return text.mid(4);
    return text;
}

int compareFolded(QStringView a, QStringView b)
{
    const int result = a.compare(b, Qt::CaseInsensitive);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// Gives each item its place in the index sorted by `compare`; items that compare equal share one.
template<typename Compare, typename Assign>
void rankItems(const VLImageFlowItemList& items, Compare compare, Assign assign)
{
    std::vector<qsizetype> order(size_t(items.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return compare(*items[a], *items[b]) < 0; });
    int rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && compare(*items[order[i - 1]], *items[order[i]]) != 0)
            rank = int(i);
        assign(*items[order[i]], rank);
    }
}

} // namespace

VLImageFlowItemList VLDataManager::buildIndex(const VLTrackList& tracks,
                                              const VLMusicFolder& folder)
{
    using Key = VLTrackRecord::Key;
    const QString compilation = VLLocalized("Compilation");
    VLImageFlowItemList items;
    QHash<QString, qsizetype> itemByKey; // album key -> position in items
    QHash<TextPair, QString> keyByPair;  // text identities -> album key (null: none)
    int withoutLocation = 0; // every record without "Location" (cloud tracks): counted, logged once

    for (const VLTrackRef& track : tracks) {
        if (!track)
            continue;
        if (!track->has(Key::Location))
            ++withoutLocation;
        if (track->isDisabled() || track->hasVideo())
            continue;
        std::optional<QString> album;
        std::optional<QString> artist;
        if (track->has(Key::Album))
            album = track->album();
        if (track->has(Key::AlbumArtist))
            artist = track->albumArtist();
        else if (track->has(Key::Artist))
            artist = track->artist();

        if (track->isCompilation()) {
            artist = compilation;
        } else if (track->isStream()) {
            album = track->has(Key::Name) ? std::optional<QString>(track->name()) : std::nullopt;
            artist = QStringLiteral("");
        }
        if (!artist && !album)
            continue;

        // Texts the reader met more than once share their data, so an (artist, album) pair is
        // mostly found again by address; any other pair is keyed afresh. A stream's album is its
        // name, made for this look-up: its address may be another name's next time, so it is
        // never looked up by address.
        const auto albumKey = [&] {
            const QString rawKey = artist.value_or(kMissing) + u':' + album.value_or(kMissing);
            return rawKey.size() == 1 ? QString()
                                      : stringByStrippingDiacriticsFromString(rawKey).toUpper();
        };
        QString key;
        if (track->isStream() && !track->isCompilation()) {
            key = albumKey();
        } else {
            const TextPair pair{identity(artist), identity(album)};
            auto cached = keyByPair.constFind(pair);
            if (cached == keyByPair.constEnd())
                cached = keyByPair.insert(pair, albumKey());
            key = *cached;
        }
        if (key.isNull())
            continue; // both empty
        const auto found = itemByKey.constFind(key);
        if (found != itemByKey.constEnd()) {
            items[*found]->addTrack(track);
            continue;
        }
        if (VLImageFlowItemRef item =
                VLImageFlowItem::initWithTrack(track, artist, album, folder)) {
            itemByKey.insert(key, items.size());
            items.append(std::move(item));
        }
    }
    if (withoutLocation > 0)
        VLSystemLog(VLFormat("nil location (%d tracks)", withoutLocation));

    rankItems(items, albumSort,
              [](VLImageFlowItem& item, int rank) { item.setSortRanks(rank, item.artistRank()); });
    rankItems(items, artistSort,
              [](VLImageFlowItem& item, int rank) { item.setSortRanks(item.albumRank(), rank); });
    return items;
}

int VLDataManager::albumSort(const VLImageFlowItem& a, const VLImageFlowItem& b)
{
    const QString ta = a.imageTitle();
    const QString tb = b.imageTitle();
    if (const int result = compareFolded(withoutArticle(ta), withoutArticle(tb)))
        return result;
    return compareFolded(a.imageSubtitle(), b.imageSubtitle());
}

int VLDataManager::artistSort(const VLImageFlowItem& a, const VLImageFlowItem& b)
{
    const QString sa = a.imageSubtitle();
    const QString sb = b.imageSubtitle();
    if (const int result = compareFolded(withoutArticle(sa), withoutArticle(sb)))
        return result;
    return compareFolded(a.imageTitle(), b.imageTitle());
}

void VLDataManager::sortFlow()
{
    if (mPlatform.defaults.boolForKey(QStringLiteral("SortByAlbum")))
        sortByAlbum();
    else
        sortByArtist();
}

namespace
{

// Sorts by the ranks the index gave its items when every item has one (the same order as the
// comparison, much faster on a keystroke), else by the comparison itself.
void sortItems(VLImageFlowItemList& items, bool byAlbum)
{
    const auto rankOf = [byAlbum](const VLImageFlowItemRef& item) {
        return byAlbum ? item->albumRank() : item->artistRank();
    };
    const bool ranked =
        std::all_of(items.cbegin(), items.cend(),
                    [&](const VLImageFlowItemRef& item) { return rankOf(item) >= 0; });
    if (ranked) {
        std::stable_sort(items.begin(), items.end(),
                         [&](const VLImageFlowItemRef& a, const VLImageFlowItemRef& b) {
                             return rankOf(a) < rankOf(b);
                         });
        return;
    }
    const auto compare = byAlbum ? VLDataManager::albumSort : VLDataManager::artistSort;
    std::stable_sort(items.begin(), items.end(),
                     [&](const VLImageFlowItemRef& a, const VLImageFlowItemRef& b) {
                         return compare(*a, *b) < 0;
                     });
}

} // namespace

void VLDataManager::sortByAlbum()
{
    sortItems(mFilteredFlowItemsArray, true);
    mPlatform.mainThread.perform(
        [shared = mShared] {
            if (shared->owner)
                shared->owner->mBrowser.reloadData();
        },
        false);
}

void VLDataManager::sortByArtist()
{
    sortItems(mFilteredFlowItemsArray, false);
    mPlatform.mainThread.perform(
        [shared = mShared] {
            if (shared->owner)
                shared->owner->mBrowser.reloadData();
        },
        false);
}
