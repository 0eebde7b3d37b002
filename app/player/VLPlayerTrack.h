#pragma once

#include "VLPlayerArtwork.h"

#include <QString>
#include <QUrl>
#include <vector>

// A track of the media player as its scripting interface shows it: a reference to one entry of
// one playlist. Its index is its place in that playlist; deleting it removes it from that
// playlist (from the whole library when the playlist is the library's main list).
//
// Every call may throw VLScriptingError (the player is not running, the track is gone).
// Main thread, except where the implementation says otherwise.
class VLPlayerTrack
{
public:
    virtual ~VLPlayerTrack() = default;

    // The track's id in the library (the library file's "Track ID").
    virtual int id() = 0;
    // Its place in the playlist it was reached through, counted from 1.
    virtual int index() = 0;
    virtual QString name() = 0;
    virtual QString artist() = 0;
    virtual QString album() = 0;
    virtual QString genre() = 0;
    // 0 to 100.
    virtual int rating() = 0;
    virtual void setRating(int rating) = 0;
    // Seconds; 0 when unknown (streams).
    virtual double duration() = 0;
    // The number on its album (scripting "track number"); 0 when it has none.
    virtual int trackNumber() = 0;
    // Sixteen hexadecimal digits, upper case (the library file's "Persistent ID").
    virtual QString persistentID() = 0;
    virtual QString lyrics() = 0;
    // The media file, or the stream's address.
    virtual QUrl location() = 0;
    // An internet stream (scripting class "URL track").
    virtual bool isStream() = 0;
    // A podcast episode.
    virtual bool isPodcast() = 0;
    virtual std::vector<VLPlayerArtwork> artworks() = 0;
    // Whether artworks() would give at least one picture, without decoding any.
    virtual bool hasArtwork() = 0;

    // Plays this track within the playlist it was reached through; playback goes on with the
    // playlist's next tracks (the program only asks with `once` NO). Playing the paused current
    // track resumes it.
    virtual void playOnce(bool once) = 0;
    // The scripting `delete`.
    virtual void remove() = 0;
};
