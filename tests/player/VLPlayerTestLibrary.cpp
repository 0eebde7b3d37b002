/*
 * Makes small media files and an embedded library that points at them, so that tests start from
 * known contents. The constructor fills the library in memory, keeps the ids of its lists and
 * tracks in the struct's fields, and writes the library file as its last step. Every track passes
 * through one local lambda that gives it its ids and puts it in the master and main lists; a
 * second lambda turns a stored track into a record.
 */
#include "VLPlayerTestLibrary.h"

#include "player/embedded/VLEmbeddedLibraryFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QUrl>

namespace
{

// Parent folders are created first because QFile::open does not make them; a file already there is
// replaced.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// Most significant byte first, as ID3 wants it: 258 becomes 00 00 01 02.
void be32(QByteArray& out, uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        out.append(char((v >> (8 * i)) & 0xff));
}

// The size written counts the body alone, not the ten header bytes (id, size and two zero flag
// bytes).
QByteArray frame(const char* id, const QByteArray& body)
{
    QByteArray out(id);
    be32(out, uint32_t(body.size()));
    out.append("\0\0", 2);
    return out + body;
}

} // namespace

QByteArray VLTestPng(int size, unsigned colour)
{
    QImage image(size, size, QImage::Format_RGB32);
    // QColor(QRgb) ignores the alpha byte, so 0xff2080c0 gives an opaque 2080c0.
    image.fill(QColor(QRgb(colour)));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray VLTestWav(int milliseconds)
{
    // The length is given because the header contains zero bytes, where a plain C string would
    // end.
    QByteArray out(
        "RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0data", 40);
    // At 8000 one-byte samples a second, 10 ms make 80 bytes; the count goes out least significant
    // byte first.
    uint32_t samples = uint32_t(8 * milliseconds);
    for (int i = 0; i < 4; ++i)
        out.append(char((samples >> (8 * i)) & 0xff));
    // Unsigned 8-bit samples rest at 0x80, so this is silence.
    return out + QByteArray(int(samples), char(0x80));
}

QByteArray VLTestTaggedMp3(const QString& title, const QByteArray& picture)
{
    QByteArray frames = frame("TIT2", "\x03" + title.toUtf8());
    // The 13 bytes are the encoding, the MIME type with its terminator, picture type 3 (front
    // cover) and an empty description.
    if (!picture.isEmpty())
        frames += frame("APIC", QByteArray("\0image/png\0\x03\0", 13) + picture);
    QByteArray out("ID3\x03\0\0", 6);
    // ID3 tag sizes carry seven bits a byte, the top bit clear: 200 becomes 0, 0, 1, 72.
    for (int shift = 21; shift >= 0; shift -= 7)
        out.append(char((frames.size() >> shift) & 0x7f));
    return out + frames + QByteArray(64, '\0');
}

VLPlayerTestLibrary::VLPlayerTestLibrary(const QString& dataHome)
    : path(dataHome + QStringLiteral("/Vellicor/iTunes Music Library.xml"))
{
    VLEmbeddedLibrary library = VLEmbeddedLibraryFile::makeEmpty(42);
    for (auto& list : library.playlists) {
        switch (list->specialKind) {
        case VLPlaylistSpecialKind::Music:
            musicList = list->id;
            break;
        case VLPlaylistSpecialKind::Movies:
            moviesList = list->id;
            break;
        case VLPlaylistSpecialKind::PartyShuffle:
            partyShuffleList = list->id;
            break;
        default:
            break;
        }
    }
    auto& mix = VLEmbeddedLibraryFile::addPlaylist(library, QStringLiteral("Mix"));
    mixList = mix.id;
    auto* master = library.masterPlaylist();
    auto* music = library.mainPlaylist();
    // Needs partyShuffleList from the loop above. The list pointers are taken once the last
    // playlist has been added; from here on only tracks are.
    auto* party = library.playlistWithID(partyShuffleList);

    auto add = [&](VLEmbeddedTrackData track, const QString& file) {
        track.id = library.nextTrackID;
        track.persistentID = library.makePersistentID();
        // An empty `file` leaves the location as the caller set it, which the stream relies on.
        if (!file.isEmpty())
            track.setLocation(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded));
        // The id is read from the stored track, since `track` has been moved from.
        int id = library.addTrack(std::move(track)).id;
        library.append(*master, id);
        library.append(*music, id);
        return id;
    };
    // Looks the track up in the library, so `add` must have run for this id.
    auto record = [&](int id) {
        const auto* track = library.trackWithID(id);
        return VLPlayerTrackRecord{VLPersistentIDString(track->persistentID), track->location()};
    };

    QString folder = dataHome + QStringLiteral("/Music/The Lanterns/Harbour Lights");
    writeFile(folder + "/cover.png", VLTestPng(8, 0xff2080c0));
    // Seconds, stored below as milliseconds (100 becomes 100000). The library's times come from
    // here, not from the WAV files, which last 10 ms each.
    const int lengths[] = {100, 200, 150, 120};
    const int ratings[] = {0, 90, 10, 100};
    for (int i = 0; i < 4; ++i) {
        QString file = folder + QStringLiteral("/%1 Song %1.wav").arg(i + 1);
        writeFile(file, VLTestWav(10));
        VLEmbeddedTrackData track;
        track.setName(QStringLiteral("Song %1").arg(i + 1));
        track.artist = track.albumArtist = QStringLiteral("The Lanterns");
        track.album = QStringLiteral("Harbour Lights");
        track.genre = QStringLiteral("Indie");
        track.trackNumber = i + 1;
        track.totalTime = lengths[i] * 1000;
        track.rating = ratings[i];
        if (i == 0)
            track.setLyrics(QStringLiteral("The tide goes out"));
        firstAlbum.push_back(add(std::move(track), file));
        firstAlbumRecords.push_back(record(firstAlbum.back()));
    }
    folder = dataHome + QStringLiteral("/Music/Other/Second Album");
    for (int i = 0; i < 3; ++i) {
        QString file = folder + QStringLiteral("/Other %1.wav").arg(i + 1);
        writeFile(file, VLTestWav(10));
        VLEmbeddedTrackData track;
        track.setName(QStringLiteral("Other %1").arg(i + 1));
        track.artist = QStringLiteral("Other");
        track.album = QStringLiteral("Second Album");
        track.totalTime = 60000;
        secondAlbum.push_back(add(std::move(track), file));
        secondAlbumRecords.push_back(record(secondAlbum.back()));
        library.append(*party, secondAlbum.back());
    }
    VLEmbeddedTrackData radio;
    radio.setName(QStringLiteral("Radio Vellicor"));
    radio.genre = QStringLiteral("Ambient");
    radio.stream = true;
    radio.setLocation(QStringLiteral("http://radio.example.org/vellicor.mp3"));
    stream = add(std::move(radio), {});

    QString episode = dataHome + QStringLiteral("/Podcasts/Episode 1.mp3");
    writeFile(episode, VLTestTaggedMp3(QStringLiteral("Episode 1"), VLTestPng(4, 0xff00ff00)));
    VLEmbeddedTrackData cast;
    cast.setName(QStringLiteral("Episode 1"));
    cast.podcast = true;
    cast.totalTime = 1800000;
    podcast = add(std::move(cast), episode);
    podcastRecord = record(podcast);

    library.append(mix, firstAlbum[1]);
    for (int id : secondAlbum)
        library.append(mix, id);
    // Written only now, when tracks and lists are complete; later changes to `library` would not
    // reach the file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    VLEmbeddedLibraryFile::write(path, library);
}
