/*
 * Builds an album item from its first track, collects further tracks and searches the item's
 * texts. Changing the track list drops the cached search text, which the next search builds again
 * from the keywords. The raw title and artist feed the search, while the placeholders appear just
 * in the display texts and in copies. The cache is filled inside const methods without a lock, so
 * one item must not be searched from two threads at once.
 */
#include "VLImageFlowItem.h"

#include "VLDiacritics.h"
#include "VLFileURL.h"
#include "files/VLMusicFolder.h"
#include "log/VLLog.h"
#include "text/VLLocalized.h"

#include <QSet>
#include <cstring>

VLImageFlowItem::VLImageFlowItem(QString imageID, std::optional<QString> title,
                                 std::optional<QString> subtitle, VLTrackList tracks)
    : mImageID(std::move(imageID)), mTitle(std::move(title)), mSubtitle(std::move(subtitle)),
      mTracks(std::move(tracks))
{
}

VLImageFlowItemRef VLImageFlowItem::initWithTrack(VLTrackRef track, std::optional<QString> artist,
                                                  std::optional<QString> album,
                                                  const VLMusicFolder& folder)
{
    if (!track || !track->has(VLTrackRecord::Key::Location))
        return nullptr;
    // A mapped folder gets the first say on where the file is; when it gives no path, the path
    // part of the location is used. Both read `track`, so they must come before it is moved into
    // the list.
    QString imageID = folder.isMapped() ? folder.localPath(track->location()) : QString();
    if (imageID.isEmpty())
        imageID = VLPathOfURL(track->location());
    return std::make_shared<VLImageFlowItem>(std::move(imageID), std::move(album),
                                             std::move(artist), VLTrackList{std::move(track)});
}

QString VLImageFlowItem::imageTitle() const
{
    return mTitle ? *mTitle : VLLocalized("Unknown Album");
}

QString VLImageFlowItem::imageSubtitle() const
{
    return mSubtitle ? *mSubtitle : VLLocalized("Unknown Artist");
}

void VLImageFlowItem::addTrack(VLTrackRef track)
{
    mTracks.append(std::move(track));
    mSearchBlobValid = false;
}

void VLImageFlowItem::removeAllTracks()
{
    mTracks.clear();
    mSearchBlobValid = false;
}

QStringList VLImageFlowItem::keywords() const
{
    using Key = VLTrackRecord::Key;
    QStringList words;
    if (mTitle)
        words.append(*mTitle);
    if (mSubtitle)
        words.append(*mSubtitle);
    for (const VLTrackRef& track : mTracks) {
        if (track->has(Key::Name))
            words.append(track->name());
        if (track->has(Key::Genre))
            words.append(track->genre());
        if (track->has(Key::Composer))
            words.append(track->composer());
    }
    return words;
}

QByteArray VLImageFlowItem::foldedSearchText(const QString& text)
{
    // Needles and keywords must both pass through here to be comparable: "Åhlund" folds to
    // "åhlund" and then loses its ring, giving "ahlund".
    return stringByStrippingDiacriticsFromString(text.toCaseFolded()).toUtf8();
}

const QByteArray& VLImageFlowItem::searchBlob() const
{
    if (!mSearchBlobValid) {
        // A keyword met before adds nothing to "does any keyword contain it", nor does an empty
        // one. Repeated texts of one library share their data, so repeats are found by address.
        QSet<std::pair<const QChar*, qsizetype>> seen;
        mSearchBlob.clear();
        // The list from keywords() lives until the loop ends, so an address in `seen` cannot be
        // freed and reused by another text. Equal texts at different addresses are merely added
        // twice.
        for (const QString& word : keywords()) {
            const std::pair<const QChar*, qsizetype> data(word.constData(), word.size());
            if (word.isEmpty() || seen.contains(data))
                continue;
            seen.insert(data);
            mSearchBlob.append(foldedSearchText(word));
            // The NUL keeps a match from running across two keywords: "ab" and "cd" are stored as
            // "ab", NUL, "cd", NUL, so "bc" is not found.
            mSearchBlob.append('\0');
        }
        mSearchBlobValid = true;
    }
    return mSearchBlob;
}

bool VLImageFlowItem::keywordsContain(const QByteArray& foldedNeedle) const
{
    if (foldedNeedle.isEmpty())
        return true;
    // A needle that holds a NUL itself could match over a separator, so it is tested against each
    // keyword separately, without the cache.
    if (foldedNeedle.contains('\0')) {
        const QString needle = QString::fromUtf8(foldedNeedle);
        for (const QString& word : keywords()) {
            if (QString::fromUtf8(foldedSearchText(word)).contains(needle))
                return true;
        }
        return false;
    }
    const QByteArray& blob = searchBlob();
    // Comparing bytes is enough, since in UTF-8 a whole character's bytes cannot match from the
    // middle of another character.
    return memmem(blob.constData(), size_t(blob.size()), foldedNeedle.constData(),
                  size_t(foldedNeedle.size())) != nullptr;
}

QList<qint64> VLImageFlowItem::trackIDs() const
{
    QList<qint64> ids;
    ids.reserve(mTracks.size());
    // One entry per track at the track's own position, with no test for a missing ID.
    for (const VLTrackRef& track : mTracks)
        ids.append(track->trackID());
    return ids;
}

QStringList VLImageFlowItem::persistentTrackIDs() const
{
    QStringList ids;
    ids.reserve(mTracks.size());
    for (const VLTrackRef& track : mTracks)
        ids.append(track->persistentID());
    return ids;
}

QStringList VLImageFlowItem::locations() const
{
    QStringList result;
    result.reserve(mTracks.size());
    for (const VLTrackRef& track : mTracks)
        result.append(track->location());
    return result;
}

VLImageFlowItemRef VLImageFlowItem::copy() const
{
    // A placeholder becomes the copy's real title or artist, so a search can find it there though
    // not in the original. The sort ranks go back to -1.
    return std::make_shared<VLImageFlowItem>(imageUID(), imageTitle(), imageSubtitle(), mTracks);
}
