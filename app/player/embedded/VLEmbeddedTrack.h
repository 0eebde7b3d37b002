#pragma once

#include "player/VLPlayerTrack.h"

#include <cstdint>
#include <memory>

class VLEmbeddedCore;
struct VLEmbeddedTrackData;

// A track of the embedded player: one entry of one playlist. Any thread (it takes the player's
// lock; artwork is read from disk outside it). Throws VLScriptingError once the entry is gone.
class VLEmbeddedTrack : public VLPlayerTrack
{
public:
    VLEmbeddedTrack(std::shared_ptr<VLEmbeddedCore> core, int playlistId, uint64_t entryId);

    int id() override;
    int index() override;
    QString name() override;
    QString artist() override;
    QString album() override;
    QString genre() override;
    int rating() override;
    void setRating(int rating) override;
    double duration() override;
    int trackNumber() override;
    QString persistentID() override;
    QString lyrics() override;
    QUrl location() override;
    bool isStream() override;
    bool isPodcast() override;
    std::vector<VLPlayerArtwork> artworks() override;
    bool hasArtwork() override;
    void playOnce(bool once) override;
    void remove() override;

private:
    template<typename T, typename F> T read(F field);
    QString artworkLocation();

    std::shared_ptr<VLEmbeddedCore> mCore;
    int mPlaylistId;
    uint64_t mEntryId;
};
