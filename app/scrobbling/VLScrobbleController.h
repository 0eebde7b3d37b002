#pragma once

#include "VLPlatform.h"

#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

class Plaudex;
class QPlainTextEdit;

// The scrobbling controller: owns the program's scrobble session (a Plaudex session whose
// callbacks come back on the Qt main loop, with its submission queue kept in
// $XDG_DATA_HOME/Vellicor/scrobble-queue) and relays the now-playing pipeline's track events to
// it. Created by the main interface builder; the session is made in awakeFromNib. Main thread
// only; endSession may block it for one HTTP exchange.
class VLScrobbleController
{
public:
    // Told of every relayed call before the session gets it: the operation's name ("playTrack",
    // "pause", "resume", "stop", "endSession") and, for "playTrack", the track map. It may throw;
    // the session then is not called.
    using RelayObserver = std::function<void(const QString& operation, const QVariantMap& track)>;

    explicit VLScrobbleController(const VLPlatform& platform);
    ~VLScrobbleController();
    VLScrobbleController(const VLScrobbleController&) = delete;
    VLScrobbleController& operator=(const VLScrobbleController&) = delete;

    // Outlet: the log window's text.
    QPlainTextEdit* logView = nullptr;

    // Creates the session (client "vlq", version "0.1").
    void awakeFromNib();

    // A track started: the map has "name", "artist", "album" and "length" (whole seconds).
    void playTrack(const QVariantMap& track);
    void pause();
    void resume();
    void stop();
    // Ends the session (at quit): the last track is submitted before this returns.
    void endSession();

    // A copy of the last track given to playTrack.
    const QVariantMap& currentTrack() const { return mCurrentTrack; }
    Plaudex* scrobbler() const { return mScrobbler.get(); }
    void setRelayObserver(RelayObserver observer) { mObserver = std::move(observer); }
    int endSessionCount() const { return mEndSessions; }

    // $XDG_DATA_HOME/Vellicor/scrobble-queue
    static QString queueFilePath();

private:
    void relay(const QString& operation, const QVariantMap& track = {});

    VLPlatform mPlatform;
    std::unique_ptr<Plaudex> mScrobbler;
    QVariantMap mCurrentTrack;
    RelayObserver mObserver;
    int mEndSessions = 0;
};
