/*
 * Resolves a playlist entry to its track's data through the core at the time of the call, so a
 * handle holds two ids and no track data. Simple getters go through read(), which keeps the core's
 * lock while it finds the track and takes one field; changes and playback go to the core under the
 * same lock. Artwork takes two steps, first the file's location under the lock, then the image
 * without it.
 */
#include "VLEmbeddedTrack.h"

#include "VLEmbeddedArtwork.h"
#include "VLEmbeddedCore.h"

VLEmbeddedTrack::VLEmbeddedTrack(std::shared_ptr<VLEmbeddedCore> core, int playlistId,
                                 uint64_t entryId)
    : mCore(std::move(core)), mPlaylistId(playlistId), mEntryId(entryId)
{
}

// Callers name T as a value type, so what they get is a copy that stays valid after the lock is
// released.
template<typename T, typename F> T VLEmbeddedTrack::read(F field)
{
    VLEmbeddedCore::Lock lock(*mCore);
    return field(mCore->track(mCore->entry(mPlaylistId, mEntryId).trackId));
}

int VLEmbeddedTrack::id()
{
    return read<int>([](const VLEmbeddedTrackData& t) { return t.id; });
}

int VLEmbeddedTrack::index()
{
    VLEmbeddedCore::Lock lock(*mCore);
    // Counts from 1, so it fits trackAtLocation, not trackAtIndex: the first entry answers 1. It
    // is worked out anew each time, since the entry's place can change.
    return int(mCore->entryIndex(mCore->playlist(mPlaylistId), mEntryId)) + 1;
}

QString VLEmbeddedTrack::name()
{
    return read<QString>([](const VLEmbeddedTrackData& t) { return t.name(); });
}

QString VLEmbeddedTrack::artist()
{
    return read<QString>([](const VLEmbeddedTrackData& t) { return t.artist; });
}

QString VLEmbeddedTrack::album()
{
    return read<QString>([](const VLEmbeddedTrackData& t) { return t.album; });
}

QString VLEmbeddedTrack::genre()
{
    return read<QString>([](const VLEmbeddedTrackData& t) { return t.genre; });
}

int VLEmbeddedTrack::rating()
{
    return read<int>([](const VLEmbeddedTrackData& t) { return t.rating; });
}

void VLEmbeddedTrack::setRating(int rating)
{
    VLEmbeddedCore::Lock lock(*mCore);
    // The rating is set on the track, not on this entry, so other entries of the same track show
    // it too.
    mCore->setRating(mCore->entry(mPlaylistId, mEntryId).trackId, rating);
}

double VLEmbeddedTrack::duration()
{
    // totalTime is in milliseconds; dividing as double keeps the fraction, so 215500 gives 215.5
    // seconds.
    return read<double>([](const VLEmbeddedTrackData& t) { return double(t.totalTime) / 1000.0; });
}

int VLEmbeddedTrack::trackNumber()
{
    return read<int>([](const VLEmbeddedTrackData& t) { return t.trackNumber; });
}

QString VLEmbeddedTrack::persistentID()
{
    return read<QString>(
        [](const VLEmbeddedTrackData& t) { return VLPersistentIDString(t.persistentID); });
}

QString VLEmbeddedTrack::lyrics()
{
    return read<QString>([](const VLEmbeddedTrackData& t) { return t.lyrics(); });
}

QUrl VLEmbeddedTrack::location()
{
    return read<QUrl>([](const VLEmbeddedTrackData& t) { return QUrl(t.location()); });
}

bool VLEmbeddedTrack::isStream()
{
    return read<bool>([](const VLEmbeddedTrackData& t) { return t.stream; });
}

bool VLEmbeddedTrack::isPodcast()
{
    return read<bool>([](const VLEmbeddedTrackData& t) { return t.podcast; });
}

QString VLEmbeddedTrack::artworkLocation()
{
    VLEmbeddedCore::Lock lock(*mCore);
    const QString file =
        mCore->localFile(mCore->track(mCore->entry(mPlaylistId, mEntryId).trackId));
    // Without a local file the location is an empty string. Otherwise it is an encoded file URL,
    // in which a space becomes %20.
    return file.isEmpty() ? QString() : QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
}

std::vector<VLPlayerArtwork> VLEmbeddedTrack::artworks()
{
    // The lock is already released when artworkLocation() returns, so a slow disk read here does
    // not hold up the player.
    QImage image = VLEmbeddedArtwork::artwork(artworkLocation());
    if (image.isNull())
        return {};
    return {VLPlayerArtwork{image}};
}

bool VLEmbeddedTrack::hasArtwork()
{
    return VLEmbeddedArtwork::hasArtwork(artworkLocation());
}

void VLEmbeddedTrack::playOnce(bool)
{
    VLEmbeddedCore::Lock lock(*mCore);
    mCore->play(mPlaylistId, mEntryId);
}

void VLEmbeddedTrack::remove()
{
    VLEmbeddedCore::Lock lock(*mCore);
    mCore->removeEntry(mPlaylistId, mEntryId);
}
