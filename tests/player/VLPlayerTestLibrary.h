#pragma once

#include "player/VLPlayerTrackRecord.h"

#include <QString>
#include <vector>

// A small library file written into a test's home, with real media files:
// - "Harbour Lights" by "The Lanterns": 4 WAV tracks of 100, 200, 150 and 120 s, rated 0, 90, 10
//   and 100, a cover.png beside them, lyrics on the first;
// - "Second Album" by "Other": 3 WAV tracks of 60 s, no artwork;
// - the stream "Radio Vellicor" (genre "Ambient");
// - "Episode 1", an MP3 podcast with its cover embedded (ID3 APIC);
// - the built-in lists (master, Music, Movies, TV Shows, Podcasts, Party Shuffle holding the
//   second album) and the user list "Mix" (first album's second track, then the second album).
struct VLPlayerTestLibrary {
    explicit VLPlayerTestLibrary(const QString& dataHome);

    QString path;
    std::vector<int> firstAlbum, secondAlbum;
    int stream = 0, podcast = 0;
    int musicList = 0, moviesList = 0, partyShuffleList = 0, mixList = 0;
    std::vector<VLPlayerTrackRecord> firstAlbumRecords, secondAlbumRecords;
    VLPlayerTrackRecord podcastRecord;
};

// An MP3 file: an ID3v2.3 tag with a title and, when given, an APIC picture.
QByteArray VLTestTaggedMp3(const QString& title, const QByteArray& picture);
// A PNG of `size` pixels square in one colour.
QByteArray VLTestPng(int size, unsigned colour);
// A WAV file of silence.
QByteArray VLTestWav(int milliseconds);
