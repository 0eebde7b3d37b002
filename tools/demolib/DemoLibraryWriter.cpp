/*
 * Builds a demo music library on disk: cover images, silent audio files, and a library file that
 * refers to them. write() starts from an empty library, walks the album catalogue, writes each
 * track's file before registering the track, and sorts its id into playlists by simple rules. A
 * radio stream and two podcast episodes follow, and the library file is saved last. Lengths,
 * ratings and dates come from constants and a seeded generator, not from the clock. A failed media
 * write throws and ends the run.
 */
#include "DemoLibraryWriter.h"

#include "DemoCatalog.h"
#include "DemoCovers.h"
#include "DemoMedia.h"
#include "player/embedded/VLEmbeddedLibraryFile.h"
#include "player/embedded/VLRecentLibraries.h"

#include <QBuffer>
#include <QUrl>
#include <stdexcept>

namespace
{

const QStringList kLyrics = {
    "The tide goes out, the lights come on,\nwe count the boats till they are gone.",
    "Turn the dial, let the static in,\nevery song is where we've been.",
};

// A small deterministic generator for lengths and ratings.
struct Sequence {
    uint32_t state = 20080905;
    uint32_t next(uint32_t bound)
    {
        // Unsigned arithmetic wraps at 32 bits, which this kind of generator counts on.
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short cycles, so eight are dropped. The
        // result lies between 0 and bound - 1, and bound must not be zero.
        return (state >> 8) % bound;
    }
};

QString fileURL(const QString& path)
{
    // Full encoding turns a space into %20, so "Demo Music" is stored as "Demo%20Music".
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

void ensure(bool ok, const QString& what)
{
    if (!ok)
        throw std::runtime_error(("cannot write " + what).toStdString());
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

VLPlistValue fixedDate()
{
    return VLPlistValue::date(1220572800); // 2008-09-05 00:00:00 UTC
}

void addTo(VLEmbeddedLibrary& library, VLEmbeddedPlaylistData* playlist, int trackId)
{
    // The playlists looked up by kind in write() may be null; the track is then simply left out of
    // that list.
    if (playlist)
        library.append(*playlist, trackId);
}

} // namespace

DemoLibraryWriter::DemoLibraryWriter(QString dataHome) : mDataHome(std::move(dataHome)) {}

QString DemoLibraryWriter::libraryPath() const
{
    return mDataHome + QStringLiteral("/Vellicor/iTunes Music Library.xml");
}

void DemoLibraryWriter::write()
{
    VLEmbeddedLibrary library = VLEmbeddedLibraryFile::makeEmpty(0x56454C4C49434F52ull);
    library.rootExtras.emplace_back(
        "Music Folder",
        VLPlistValue::string(fileURL(mDataHome + "/Vellicor/Demo Music/").toStdString()));
    VLEmbeddedPlaylistData* master = library.masterPlaylist();
    VLEmbeddedPlaylistData* music = library.mainPlaylist();
    VLEmbeddedPlaylistData* podcasts = nullptr;
    VLEmbeddedPlaylistData* partyShuffle = nullptr;
    // These two are found by kind and stay null if the empty library has none, which addTo()
    // allows for.
    for (auto& list : library.playlists) {
        if (list->specialKind == VLPlaylistSpecialKind::Podcasts)
            podcasts = list.get();
        if (list->specialKind == VLPlaylistSpecialKind::PartyShuffle)
            partyShuffle = list.get();
    }
    // The library holds its playlists through smart pointers, so adding the next one leaves the
    // earlier references valid.
    auto& favourites = VLEmbeddedLibraryFile::addPlaylist(library, "Favourites");
    auto& roadTrip = VLEmbeddedLibraryFile::addPlaylist(library, "Road Trip");
    auto& quiet = VLEmbeddedLibraryFile::addPlaylist(library, "Quiet Evening");
    auto& topRated = VLEmbeddedLibraryFile::addPlaylist(library, "Top Rated");
    // Nothing here evaluates these two values; the track loop below fills the list itself by
    // rating.
    topRated.extras.emplace_back("Smart Info", VLPlistValue::data({0, 1, 0, 1, 0, 0, 0, 0}));
    topRated.extras.emplace_back("Smart Criteria",
                                 VLPlistValue::data({0x53, 0x4c, 0x73, 0x74, 0, 1}));

    Sequence sequence;
    // The first id. The code below only reads this counter, so it relies on addTrack() to move it
    // on.
    library.nextTrackID = 100;
    const QString musicRoot = mDataHome + QStringLiteral("/Vellicor/Demo Music");
    int albumIndex = 0;
    for (const DemoAlbum& album : DemoAlbums()) {
        QString folder = musicRoot + "/" + album.artist + "/" + album.title;
        // The album's index is the cover's seed: album 0 gets circles, 1 stripes, 2 waves, 3
        // circles again.
        ensure(DemoWriteFile(folder + "/cover.png",
                             png(DemoCover(album.title, album.artist, album.colour, albumIndex))),
               folder + "/cover.png");
        for (int i = 0; i < album.tracks.size(); ++i) {
            // Gives names such as "01 Title.wav". The title is inserted last, so a percent sign in
            // it is not taken for a placeholder.
            QString file = folder + QStringLiteral("/%1 %2.wav")
                                        .arg(i + 1, 2, 10, QLatin1Char('0'))
                                        .arg(album.tracks[i]);
            ensure(DemoWriteFile(file, DemoSilentWav(250)), file);
            VLEmbeddedTrackData track;
            track.id = library.nextTrackID;
            track.persistentID = library.makePersistentID();
            track.setName(album.tracks[i]);
            // For a compilation the artist comes from the parallel list; value() gives an empty
            // text if that list is shorter than the titles.
            track.artist = album.compilation ? album.artists.value(i) : album.artist;
            track.albumArtist = album.artist;
            track.album = album.title;
            track.genre = album.genre;
            track.trackNumber = i + 1;
            track.discNumber = 1;
            // Made up, not measured from the file: 150 to 329 seconds plus 0 to 999 milliseconds.
            // Draws of 30 and 500 give 180500.
            track.totalTime = int64_t(150 + sequence.next(180)) * 1000 + sequence.next(1000);
            // One of 0, 20, 40, 60, 80 and 100.
            track.rating = int(sequence.next(6)) * 20;
            track.setLocation(fileURL(file));
            // The first track of each of the first four albums gets lyrics, the two texts taking
            // turns.
            if (i == 0 && albumIndex < 4)
                track.setLyrics(kLyrics[albumIndex % 2]);
            track.extras = {{"Kind", VLPlistValue::string("WAV audio file")},
                            {"Year", VLPlistValue::integer(album.year)},
                            {"Track Count", VLPlistValue::integer(album.tracks.size())},
                            {"Disc Count", VLPlistValue::integer(1)},
                            {"Date Added", fixedDate()},
                            {"Sample Rate", VLPlistValue::integer(8000)},
                            {"Track Type", VLPlistValue::string("File")}};
            if (album.compilation)
                track.extras.emplace_back("Compilation", VLPlistValue::boolean(true));
            int id = library.addTrack(std::move(track)).id;
            // The local track has been moved from, so the rating is read back from the stored one.
            int rating = library.trackWithID(id)->rating;
            addTo(library, master, id);
            addTo(library, music, id);
            // Ratings of 80 and 100 qualify.
            if (rating >= 80)
                addTo(library, &topRated, id);
            // Takes one id in four, shifted by album: id 100 in album 0 qualifies, and in album 1
            // id 103 does, as 103 + 1 is 104.
            if ((id + albumIndex) % 4 == 0)
                addTo(library, &favourites, id);
            if (album.genre == "Rock" || album.genre == "Indie")
                addTo(library, &roadTrip, id);
            if (album.genre == "Jazz" || album.genre == "Classical")
                addTo(library, &quiet, id);
            // Ids divisible by five: 100, 105 and so on.
            if (id % 5 == 0)
                addTo(library, partyShuffle, id);
            ++mTracks;
        }
        // Advances once per album, as the cover pattern, the lyrics and the favourites rule all
        // depend on it.
        ++albumIndex;
    }

    // An internet radio stream.
    VLEmbeddedTrackData stream;
    stream.id = library.nextTrackID;
    stream.persistentID = library.makePersistentID();
    stream.setName(QStringLiteral("Radio Vellicor"));
    stream.genre = QStringLiteral("Ambient");
    // A stream has no end, so no total time is set, and its location is a web address instead of a
    // file.
    stream.stream = true;
    stream.setLocation(QStringLiteral("http://radio.example.org/vellicor.mp3"));
    stream.extras = {{"Kind", VLPlistValue::string("MPEG audio stream")},
                     {"Date Added", fixedDate()},
                     {"Track Type", VLPlistValue::string("URL")}};
    int streamId = library.addTrack(std::move(stream)).id;
    addTo(library, master, streamId);
    addTo(library, music, streamId);
    ++mTracks;

    // A podcast whose episodes carry their cover inside the file (no cover image beside them).
    const QString podcastFolder =
        mDataHome + QStringLiteral("/Vellicor/Demo Podcasts/Vellicor Weekly");
    // Seed 7 gives stripes (7 % 3 is 1). The image is encoded once and embedded in both episodes.
    QByteArray podcastCover = png(DemoCover("Vellicor Weekly", "Podcast", 0x335577, 7, 200));
    for (int episode = 1; episode <= 2; ++episode) {
        QString title = QStringLiteral("Episode %1: Notes from the Row").arg(episode);
        QString file = podcastFolder + QStringLiteral("/Episode %1.mp3").arg(episode);
        ensure(DemoWriteFile(file, DemoTaggedMp3(title, "Vellicor Weekly", "Vellicor Weekly",
                                                 "Podcast", podcastCover)),
               file);
        VLEmbeddedTrackData track;
        track.id = library.nextTrackID;
        track.persistentID = library.makePersistentID();
        track.setName(title);
        track.artist = track.album = QStringLiteral("Vellicor Weekly");
        track.genre = QStringLiteral("Podcast");
        // 1620000 and 1740000 milliseconds, that is 27 and 29 minutes.
        track.totalTime = (1500 + 120 * episode) * 1000;
        track.podcast = true;
        track.setLocation(fileURL(file));
        track.extras = {{"Kind", VLPlistValue::string("MPEG audio file")},
                        {"Date Added", fixedDate()},
                        {"Podcast", VLPlistValue::boolean(true)},
                        {"Unplayed", VLPlistValue::boolean(true)},
                        {"Track Type", VLPlistValue::string("File")}};
        int id = library.addTrack(std::move(track)).id;
        // Episodes go into the master and podcast lists but, unlike songs and the stream, not into
        // the main music list.
        addTo(library, master, id);
        addTo(library, podcasts, id);
        ++mTracks;
    }

    try {
        // Reached only when every media file was written, so a failed run saves no library naming
        // files it did not write. The recent list comes second, so a library that could not be
        // saved is not added to it.
        VLEmbeddedLibraryFile::write(libraryPath(), library);
        VLRecentLibraries::addFirst(libraryPath());
    } catch (const std::exception& e) {
        // Adds what was being done to the message and throws the same type as ensure().
        throw std::runtime_error(std::string("cannot write the library: ") + e.what());
    }
}
