#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

// One player info (the user info of "com.apple.iTunes.playerInfo" or of a "noShow" update) read
// into the values the now-playing pipeline works with. Texts that are missing stay null here;
// the pipeline puts its replacements in. Any thread.
struct VLPlayerInfo {
    QString artist;
    QString album;
    QString name;
    // "Playing", "Paused", "Stopped", or null when the key is missing.
    QString playerState;
    QString category;
    QString streamTitle;
    // "Rating" / 20 in integer division, 0 when missing.
    double stars = 0;
    // "Total Time" / 1000, in seconds.
    double length = 0;
    // "Track Number", 0 when missing.
    int trackNumber = 0;
    // The persistent identifier as text (a number is written in decimal); none when missing.
    std::optional<QString> persistentID;
    // "Stream Title" is present.
    bool stream = false;
    // "Stream URL" is present.
    bool hasStreamURL = false;
    bool podcast = false;

    static VLPlayerInfo fromUserInfo(const QVariantMap& userInfo);

    bool isPaused() const { return playerState == QLatin1String("Paused"); }
    bool isPlaying() const { return playerState == QLatin1String("Playing"); }
    // A stream's address without its title: the update is ignored.
    bool isIgnored() const { return hasStreamURL && !stream; }
    // The map handed to the scrobbler: "name", "artist", "album", "length" (whole seconds,
    // truncated toward zero), and "number" when the track has one.
    QVariantMap scrobbleTrack() const;
};
