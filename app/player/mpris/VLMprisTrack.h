#pragma once

#include "VLMprisMetadata.h"
#include "player/VLPlayerTrack.h"

#include <memory>

class VLMprisPlayer;

// The track an MPRIS player plays, as it described it when asked. It has no place in a library:
// its id is 0, it has no lyrics, and a rating cannot be set. Main thread.
class VLMprisTrack : public VLPlayerTrack
{
public:
    VLMprisTrack(std::weak_ptr<VLMprisPlayer> player, VLMprisMetadata metadata);

    int id() override { return 0; }
    int index() override { return 1; }
    QString name() override;
    QString artist() override { return mMetadata.artist; }
    QString album() override { return mMetadata.album; }
    QString genre() override { return mMetadata.genre; }
    // The player's xesam:userRating, or 0 when it gives none.
    int rating() override { return std::max(0, mMetadata.rating); }
    // Throws: MPRIS has no way to set a rating.
    void setRating(int rating) override;
    double duration() override { return mMetadata.length; }
    int trackNumber() override { return mMetadata.trackNumber; }
    QString persistentID() override { return mMetadata.persistentID(); }
    QString lyrics() override { return {}; }
    QUrl location() override { return mMetadata.url; }
    bool isStream() override;
    bool isPodcast() override { return false; }
    std::vector<VLPlayerArtwork> artworks() override;
    bool hasArtwork() override;
    // Plays (resumes) the player when this is its current track; throws otherwise.
    void playOnce(bool once) override;
    // Throws: the player's list cannot be changed over MPRIS.
    void remove() override;

private:
    std::shared_ptr<VLMprisPlayer> player();

    std::weak_ptr<VLMprisPlayer> mPlayer;
    VLMprisMetadata mMetadata;
};
