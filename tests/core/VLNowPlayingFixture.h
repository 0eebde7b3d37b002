#pragma once

#include "VLSpineFixture.h"
#include "notify/VLDesktopNotifier.h"

#include <QStringList>
#include <QVariantMap>
#include <vector>

// Keeps every notice it is given.
class VLRecordingNotifier : public VLDesktopNotifier
{
public:
    void post(const VLDesktopNotice& notice) override { notices.push_back(notice); }
    std::vector<VLDesktopNotice> notices;
};

// The spine with what the now-playing pipeline reaches besides the windows: a recording desktop
// notifier (the notice style set to desktop notices), scrobbling on with the scrobbler's calls
// recorded ("playTrack <name>", "pause", ...), and the last player info the player posted.
class VLNowPlayingFixture : public VLSpineFixture
{
protected:
    void TearDown() override;

    // Builds and launches with scrobbling on; `notices`: the notice style is a desktop notice
    // (tag 1) rather than the floater (tag 0).
    void start(bool desktopNotices = true);
    // Posts `info` as the player's notification.
    void postPlayerInfo(const QVariantMap& info);
    // The persistent identifier of the player's current track, or empty.
    QString playingTrackID();
    // The calls the scrobbler got since the last call, then forgets them.
    QStringList takeScrobbles();

    VLRecordingNotifier notifier;
    QStringList scrobbles;
    QVariantMap lastPlayerInfo;
};
