// The sound: what the audio output is told of the playback, and what it tells back.
#include "VLEmbeddedCore.h"
#include "log/VLLog.h"
#include "text/VLLocalized.h"

namespace
{

// The entry that follows `index` when the track ends on its own: the same with repeat one, the
// first after the last with repeat all (unless shuffle deals a new order there); none at the end.
const VLEmbeddedEntry* following(const VLEmbeddedPlaylistData& list, size_t index)
{
    // `index` must be a valid place in the list, as the entry is taken unchecked.
    if (list.repeat == VLSongRepeat::One)
        return &list.entries[index];
    if (index + 1 < list.entries.size())
        return &list.entries[index + 1];
    // With shuffle, next() deals the new order only when it gets there, so the entry cannot be
    // known ahead.
    if (list.repeat == VLSongRepeat::All && !list.shuffle)
        return &list.entries.front();
    return nullptr;
}

// Takes a null list as one without the entry. The result points into the vector and holds only
// until the entries change.
const VLEmbeddedEntry* findEntry(const VLEmbeddedPlaylistData* list, uint64_t entryId)
{
    if (!list)
        return nullptr;
    for (const auto& item : list->entries)
        if (item.entryId == entryId)
            return &item;
    return nullptr;
}

} // namespace

void VLEmbeddedCore::setAudioOutput(std::unique_ptr<VLAudioOutput> output)
{
    // An output given directly replaces a maker still waiting to be used.
    mAudioMaker = nullptr;
    if (mAudio)
        mAudio->stop();
    mAudio = std::move(output);
    if (!mAudio)
        return;
    mAudio->setListener(this);
    applyVolume();
}

void VLEmbeddedCore::setAudioOutputMaker(VLAudioOutputMaker make)
{
    // This also clears mAudioMaker, so the new maker is stored after it. The output itself is made
    // when the first sound starts.
    setAudioOutput(nullptr);
    mAudioMaker = std::move(make);
}

void VLEmbeddedCore::applyVolume()
{
    if (mAudio)
        mAudio->setVolume(volume, muted);
}

QUrl VLEmbeddedCore::soundSource(const VLEmbeddedTrackData& track) const
{
    const QString file = localFile(track);
    return file.isEmpty() ? QUrl(track.location()) : QUrl::fromLocalFile(file);
}

// Without an output this does nothing, and the track runs on the clock with the timer setMark()
// scheduled.
void VLEmbeddedCore::startSound(bool paused)
{
    if (!mAudio && mAudioMaker) {
        QString failure;
        // The maker is taken out before it is called, so it is tried once; after a failure
        // playback goes on silently.
        setAudioOutput(std::exchange(mAudioMaker, nullptr)(failure));
        if (!mAudio && !failure.isEmpty() && noticeHandler)
            afterUnlock([handler = noticeHandler, failure] {
                handler(QStringLiteral("Vellicor"), failure);
            });
    }
    if (!mAudio)
        return;
    const auto* track = library.trackWithID(currentTrackID);
    streamTitle.clear();
    mAudio->play(track ? soundSource(*track) : QUrl(), paused);
    queueNextSound();
}

void VLEmbeddedCore::queueNextSound()
{
    if (!mAudio)
        return;
    // Cleared first, so that no earlier entry is taken for the queued one. Entry ids count up from
    // 1, so 0 matches none.
    mQueuedEntryID = 0;
    const auto* list = library.playlistWithID(currentPlaylistID);
    const VLEmbeddedEntry* current = findEntry(list, currentEntryID);
    // The entry lies in the list's own vector, so its distance from the start is its index.
    const VLEmbeddedEntry* next = current && state != VLPlayerState::Stopped
                                      ? following(*list, current - list->entries.data())
                                      : nullptr;
    const auto* track = next ? library.trackWithID(next->trackId) : nullptr;
    // Streams are not queued ahead; the output is told that nothing follows.
    if (!track || track->stream) {
        mAudio->setNext({});
        return;
    }
    mQueuedEntryID = next->entryId;
    mAudio->setNext(soundSource(*track));
}

void VLEmbeddedCore::audioDidFinish()
{
    Lock lock(*this);
    // A track that played to its end breaks the run of failures.
    mFailures = 0;
    // While scanning, the timer decides the end, not the output.
    if (state == VLPlayerState::Playing)
        trackEnded();
}

// The output has already gone on to the queued sound, so the core only catches up: calling
// startSound() here would begin that sound again.
void VLEmbeddedCore::audioDidAdvance()
{
    Lock lock(*this);
    mFailures = 0;
    if (state == VLPlayerState::Stopped)
        return;
    const VLEmbeddedEntry* next =
        findEntry(library.playlistWithID(currentPlaylistID), mQueuedEntryID);
    if (!next) { // the entry left the list meanwhile: go on as after the end of the track
        trackEnded();
        return;
    }
    // Counts the track that just ended, so it comes before the current ids change.
    countPlay();
    currentEntryID = next->entryId;
    currentTrackID = next->trackId;
    streamTitle.clear();
    setMark(0, 1);
    postPlayerInfo();
    // The entry after the new one is queued at once, ready for the next advance.
    queueNextSound();
}

void VLEmbeddedCore::audioDidFail(const QString& reason)
{
    Lock lock(*this);
    if (state == VLPlayerState::Stopped)
        return;
    const auto* track = library.trackWithID(currentTrackID);
    const QString name = track ? track->name() : QString();
    VLLogf(1, QStringLiteral("Skipping \"%@\" (%@): %@"), name,
           track ? track->location() : QString(), reason);
    noticeSkipped(name);
    const auto* list = library.playlistWithID(currentPlaylistID);
    // Counts failures in a row. In a list of three, the first two move on and the third stops;
    // without this, repeat all would go round an unplayable list for ever.
    if (!list || ++mFailures >= list->entries.size()) {
        stopPlayback(); // nothing in the list can be played
        return;
    }
    next();
}

void VLEmbeddedCore::noticeSkipped(const QString& name)
{
    if (noticeHandler) {
        // The handler and the name are copied, so the notice does not depend on the core's members
        // when it runs.
        afterUnlock([handler = noticeHandler, name] {
            handler(VLLocalized("Skipped \"%1\"").arg(name),
                    VLLocalized("The file is missing or cannot be played."));
        });
    }
}

void VLEmbeddedCore::audioTitleChanged(const QString& title)
{
    Lock lock(*this);
    const auto* track =
        state == VLPlayerState::Stopped ? nullptr : library.trackWithID(currentTrackID);
    // Only a stream's titles are taken, and a repeated title posts nothing.
    if (!track || !track->stream || title == streamTitle)
        return;
    streamTitle = title;
    postPlayerInfo();
}
