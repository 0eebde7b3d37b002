#pragma once

#include "VLTrackRecord.h"
#include "files/VLMusicFolder.h"

#include <QByteArray>
#include <QStringList>
#include <memory>
#include <optional>

class VLImageFlowItem;

using VLImageFlowItemRef = std::shared_ptr<VLImageFlowItem>;
using VLImageFlowItemList = QList<VLImageFlowItemRef>;

// One album of the cover-flow row: its tracks in the order they were met, its title and artist as
// first seen, and the media file whose preview serves as its cover. An item always holds at least
// the track it was made with. Built by the album index on the loading thread; after the hand-over
// to the main thread, used there only.
class VLImageFlowItem
{
public:
    // How the cover is given: a file path whose preview the platform renders.
    static inline const QString QuickLookPathRepresentationType =
        QStringLiteral("IKImageBrowserQuickLookPathRepresentationType");

    // The album item of `track`; none when the track has no "Location" (the caller counts these
    // and logs "nil location" once). `artist` and `album` are the raw texts the item shows (none: a
    // placeholder). The cover is looked for where `folder` finds the track's file.
    static VLImageFlowItemRef initWithTrack(VLTrackRef track, std::optional<QString> artist,
                                            std::optional<QString> album,
                                            const VLMusicFolder& folder = {});

    // The path of the first track's "Location": the item's unique id and its image.
    QString imageUID() const { return mImageID; }
    QString imageRepresentationType() const { return QuickLookPathRepresentationType; }
    QString imageRepresentation() const { return mImageID; }
    // The album, or "Unknown Album" when there is none.
    QString imageTitle() const;
    // The artist, or "Unknown Artist" when there is none (a stream has the empty text).
    QString imageSubtitle() const;
    // The raw fields as the item was made (none where missing).
    const std::optional<QString>& title() const noexcept { return mTitle; }
    const std::optional<QString>& subtitle() const noexcept { return mSubtitle; }

    const VLTrackList& tracks() const noexcept { return mTracks; }
    void addTrack(VLTrackRef track);
    void removeAllTracks();

    // The words the search looks in: the title and subtitle where present, then each track's
    // "Name", "Genre" and "Composer" where present.
    QStringList keywords() const;
    // Whether any keyword contains `foldedNeedle` (see foldedSearchText): a substring test over
    // keywords() that ignores case and accents ("ahlu" finds "Åhlund", "cafe" finds "Café").
    bool keywordsContain(const QByteArray& foldedNeedle) const;
    // UTF-8 of `text` case-folded and without its diacritics.
    static QByteArray foldedSearchText(const QString& text);
    // Builds what keywordsContain looks in now rather than on the first search (the loading
    // thread does it before the hand-over).
    void prepareSearch() const { searchBlob(); }

    // The item's place in its whole index sorted by album and by artist (items that compare
    // equal share one), so that a filtered list sorts by number; -1 when unknown.
    int albumRank() const noexcept { return mAlbumRank; }
    int artistRank() const noexcept { return mArtistRank; }
    void setSortRanks(int albumRank, int artistRank) noexcept
    {
        mAlbumRank = albumRank;
        mArtistRank = artistRank;
    }

    QList<qint64> trackIDs() const;
    QStringList persistentTrackIDs() const;
    QStringList locations() const;

    // A new item with this item's imageUID, imageTitle and imageSubtitle (placeholders included)
    // and a copy of its track list.
    VLImageFlowItemRef copy() const;

    VLImageFlowItem(QString imageID, std::optional<QString> title, std::optional<QString> subtitle,
                    VLTrackList tracks);

private:
    const QByteArray& searchBlob() const;

    QString mImageID;
    std::optional<QString> mTitle;
    std::optional<QString> mSubtitle;
    VLTrackList mTracks;
    // Folded keywords, each followed by a NUL; built on first search, dropped when tracks change.
    mutable QByteArray mSearchBlob;
    mutable bool mSearchBlobValid = false;
    int mAlbumRank = -1;
    int mArtistRank = -1;
};
