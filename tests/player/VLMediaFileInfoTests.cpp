// Tags, lengths and artwork read from media files and from cover images beside them.
#include "VLPlayerTestLibrary.h"
#include "VLTestHome.h"
#include "player/embedded/VLEmbeddedArtwork.h"
#include "player/embedded/VLMediaFileInfo.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

namespace
{

// Appends four bytes, picking the shift from the byte order. For 0x01020304, big-endian starts
// with a shift of 24 and writes 01 02 03 04; little-endian starts with 0 and writes 04 03 02 01.
void put32(QByteArray& out, uint32_t v, bool bigEndian)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (bigEndian ? 8 * (3 - i) : 8 * i)) & 0xff));
}

QByteArray be(uint32_t v)
{
    QByteArray out;
    put32(out, v, true);
    return out;
}

QByteArray le(uint32_t v)
{
    QByteArray out;
    put32(out, v, false);
    return out;
}

// The size field counts its own four bytes and the four of the type, hence the 8. A body of 19
// bytes gives a size of 27. `type` must point to at least four characters.
QByteArray atom(const char* type, const QByteArray& body)
{
    return be(uint32_t(body.size() + 8)) + QByteArray(type, 4) + body;
}

// The top bit of the first byte marks the last block and the low seven bits hold the type, so a
// last block of type 6 starts with 0x86. The length follows as 24 bits, big-endian, and leaves out
// this four-byte header.
QByteArray flacBlock(int type, bool last, const QByteArray& body)
{
    QByteArray out;
    out.append(char((last ? 0x80 : 0) | type));
    out.append(char(body.size() >> 16));
    out.append(char(body.size() >> 8));
    out.append(char(body.size()));
    return out + body;
}

// Creates missing parent folders, so names such as "album/01.wav" work. The file is closed when
// `file` goes out of scope, before the caller gets the path to read.
QString write(const VLTestHome& home, const QString& name, const QByteArray& bytes)
{
    QString path = home.path() + "/" + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

TEST(VLMediaFileInfo, ReadsID3TagsAndPicture)
{
    VLTestHome home;
    QByteArray png = VLTestPng(3, 0xffff0000);
    QString path = write(home, "a.mp3", VLTestTaggedMp3("Signal Fires", png));
    VLMediaFileInfo info = VLMediaFileInfo::read(path, true);
    EXPECT_EQ(info.title, "Signal Fires");
    EXPECT_EQ(info.picture, png);
    EXPECT_TRUE(VLMediaFileInfo::read(path).picture.isEmpty()); // only when asked
}

TEST(VLMediaFileInfo, ReadsFlacCommentsLengthAndPicture)
{
    VLTestHome home;
    QByteArray png = VLTestPng(2, 0xff0000ff);
    // Bytes 10 to 17 take the packed sample rate, channels, sample size and sample count. Channels
    // and sample size are stored less one, so 1 means 2 channels and 15 means 16 bits.
    QByteArray streamInfo(18, '\0');
    // 44100 Hz, 2 channels, 16 bits, 441000 samples: 10 s.
    uint64_t bits = uint64_t(44100) << 44 | uint64_t(1) << 41 | uint64_t(15) << 36 | 441000;
    // Stores the packed value big-endian: i = 0 shifts by 56 and puts the highest byte at offset
    // 10.
    for (int i = 0; i < 8; ++i)
        streamInfo[10 + i] = char(bits >> (8 * (7 - i)));
    // Lengths in the comment block are little-endian, unlike the other FLAC numbers here: le(3)
    // precedes the three bytes "abc", and le(11) the eleven of "TITLE=Gale!".
    QByteArray comments = le(3) + "abc" + le(2) + le(11) + "TITLE=Gale!" + le(12) + "ARTIST=Mira";
    comments.chop(0);
    // Fields in order: picture type, MIME length and text, an empty description, width, height,
    // colour depth, palette size, then the length of the image and its bytes.
    QByteArray picture = be(3) + be(9) + "image/png" + be(0) + be(2) + be(2) + be(24) + be(0) +
                         be(uint32_t(png.size())) + png;
    QString path = write(home, "b.flac",
                         "fLaC" + flacBlock(0, false, streamInfo) + flacBlock(4, false, comments) +
                             flacBlock(6, true, picture));
    VLMediaFileInfo info = VLMediaFileInfo::read(path, true);
    EXPECT_EQ(info.title, "Gale!");
    // 441000 samples at 44100 per second are 10 seconds, given in milliseconds.
    EXPECT_EQ(info.totalTime, 10000);
    EXPECT_EQ(info.picture, png);
}

TEST(VLMediaFileInfo, ReadsMp4AtomsAndCover)
{
    VLTestHome home;
    QByteArray png = VLTestPng(2, 0xff00ff00);
    // After version, flags and two dates come the time scale, 1000 units a second, and the
    // duration, 95500 units. That makes 95.5 seconds, or 95500 ms.
    QByteArray mvhd =
        QByteArray(4, '\0') + be(0) + be(0) + be(1000) + be(95500) + QByteArray(80, '\0');
    QByteArray data = [&](const QByteArray& value) {
        return atom("data", be(1) + be(0) + value);
    }(png);
    // The escape ends after a9 because n is no hex digit, so the type is exactly four bytes long.
    QByteArray name = atom("\xa9nam", atom("data", be(1) + be(0) + QByteArray("Copper Roof")));
    QByteArray ilst = atom("ilst", name + atom("covr", data));
    // Four bytes of version and flags stand before the child atoms of meta. A reader that looks
    // for the first child right at the start of the body would miss ilst.
    QByteArray meta = atom("meta", QByteArray(4, '\0') + atom("hdlr", QByteArray(25, '\0')) + ilst);
    QByteArray file =
        atom("ftyp", "M4A " + be(0)) + atom("moov", atom("mvhd", mvhd) + atom("udta", meta));
    VLMediaFileInfo info = VLMediaFileInfo::read(write(home, "c.m4a", file), true);
    EXPECT_EQ(info.title, "Copper Roof");
    EXPECT_EQ(info.totalTime, 95500);
    EXPECT_EQ(info.picture, png);
}

TEST(VLMediaFileInfo, WavLengthAndBrokenFiles)
{
    VLTestHome home;
    EXPECT_EQ(VLMediaFileInfo::read(write(home, "d.wav", VLTestWav(2500))).totalTime, 2500);
    // Sizes that run past the end are ignored, not followed.
    QByteArray broken = VLTestTaggedMp3("X", VLTestPng(4, 0xff000000));
    broken.truncate(40);
    VLMediaFileInfo info = VLMediaFileInfo::read(write(home, "e.mp3", broken), true);
    EXPECT_TRUE(info.picture.isEmpty());
    // The MIME length claims 0xffffff00 bytes in a block body of eight. As a signed 32-bit number
    // it is -256, so a check that only looks for a large positive length would let it through.
    QByteArray flac = "fLaC" + flacBlock(6, true, be(3) + be(0xffffff00));
    EXPECT_TRUE(VLMediaFileInfo::read(write(home, "f.flac", flac), true).picture.isEmpty());
    EXPECT_TRUE(VLMediaFileInfo::isMediaFile("x/Song.MP3"));
    EXPECT_FALSE(VLMediaFileInfo::isMediaFile("x/notes.txt"));
}

TEST(VLEmbeddedArtwork, PrefersTheEmbeddedPictureThenACoverBeside)
{
    VLTestHome home;
    QString plain = write(home, "album/01.wav", VLTestWav(1));
    // Has to run before the cover is written below, while the folder still holds nothing but the
    // sound file.
    EXPECT_FALSE(VLEmbeddedArtwork::hasArtwork(QUrl::fromLocalFile(plain).toString()));
    write(home, "album/Folder.JPG", VLTestPng(5, 0xff123456)); // any case; decoded by content
    EXPECT_EQ(VLEmbeddedArtwork::coverFileBeside(plain), home.path() + "/album/Folder.JPG");
    // The pictures differ in width, 5 beside the file and 7 inside it, so the width tells which
    // source was used.
    EXPECT_EQ(VLEmbeddedArtwork::artwork(QUrl::fromLocalFile(plain).toString()).width(), 5);
    QString tagged = write(home, "album/02.mp3", VLTestTaggedMp3("T", VLTestPng(7, 0xff000000)));
    // This file shares its folder with Folder.JPG, so a width of 7 shows that the embedded picture
    // wins.
    EXPECT_EQ(VLEmbeddedArtwork::artwork(QUrl::fromLocalFile(tagged).toString()).width(), 7);
    EXPECT_FALSE(VLEmbeddedArtwork::hasArtwork("http://radio.example.org/"));
}

} // namespace
