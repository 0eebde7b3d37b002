#pragma once

#include "VLPlatform.h"

#include <QVariantMap>

class QPlainTextEdit;

// The scrobbling controller: hands the now-playing pipeline's track events to the scrobble
// session. Created by the main interface builder. The session itself is not connected yet: the
// relay operations accept their calls and do nothing. Main thread only.
class VLScrobbleController
{
public:
    explicit VLScrobbleController(const VLPlatform& platform);

    // Outlet: the log window's text.
    QPlainTextEdit* logView = nullptr;

    void awakeFromNib();

    // A track started: the map has "name", "artist", "album" and "length" (whole seconds).
    void playTrack(const QVariantMap& track);
    void pause();
    void resume();
    void stop();
    // Ends the session (at quit): the last track is submitted before this returns.
    void endSession();

    int endSessionCount() const { return mEndSessions; }

private:
    VLPlatform mPlatform;
    int mEndSessions = 0;
};
