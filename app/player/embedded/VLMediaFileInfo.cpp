/*
 * Fills a VLMediaFileInfo from the first 8 MiB of a file. read() picks a parser by the extension
 * or the leading bytes, and the parser walks the format's length-prefixed blocks, writing what it
 * recognises straight into the shared result. The byte readers do no range check of their own, so
 * fits() has to come before them. A block that runs past the bytes read ends the walk, and the
 * fields found before it stay.
 */
#include "VLMediaFileInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace
{

// How much of a file is read: tags with a cover picture sit at the start.
constexpr qint64 kHeadBytes = 8 << 20;

// The cast to uint8_t comes before widening because char may be signed: a byte such as 0x80 would
// otherwise spread its sign over the higher bits.
uint32_t be32(const QByteArray& b, qsizetype at)
{
    auto u = [&](qsizetype i) { return uint32_t(uint8_t(b[at + i])); };
    return u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3);
}

uint32_t le32(const QByteArray& b, qsizetype at)
{
    auto u = [&](qsizetype i) { return uint32_t(uint8_t(b[at + i])); };
    return u(3) << 24 | u(2) << 16 | u(1) << 8 | u(0);
}

uint32_t be24(const QByteArray& b, qsizetype at)
{
    return uint32_t(uint8_t(b[at])) << 16 | uint32_t(uint8_t(b[at + 1])) << 8 | uint8_t(b[at + 2]);
}

// Seven bits per byte, high bit clear, as ID3v2 writes its tag size: 00 00 02 01 gives 2 * 128 + 1
// = 257.
uint32_t syncsafe(const QByteArray& b, qsizetype at)
{
    return uint32_t(b[at] & 0x7f) << 21 | uint32_t(b[at + 1] & 0x7f) << 14 |
           uint32_t(b[at + 2] & 0x7f) << 7 | uint32_t(b[at + 3] & 0x7f);
}

// The length is 64 bits wide so that a full 32-bit length from a file is neither cut nor turned
// negative. A length of zero at the very end still fits.
bool fits(const QByteArray& b, qsizetype at, qint64 length)
{
    return at >= 0 && length >= 0 && at + length <= b.size();
}

// An ID3v2 text: encoding byte, then the text (Latin-1, UTF-16 with BOM, UTF-16BE, UTF-8).
QString id3Text(const QByteArray& body)
{
    if (body.isEmpty())
        return {};
    QByteArray text = body.mid(1);
    QString result;
    switch (body[0]) {
    case 1:
    case 2: {
        auto encoding = body[0] == 2 ? QStringConverter::Utf16BE : QStringConverter::Utf16;
        result = QStringDecoder(encoding)(text);
        break;
    }
    case 3:
        result = QString::fromUtf8(text);
        break;
    default:
        result = QString::fromLatin1(text);
    }
    // ID3v2.4 separates several values with NUL and other tags may end the text with one, so only
    // the part before the first NUL is kept.
    qsizetype nul = result.indexOf(QChar(0));
    return (nul >= 0 ? result.left(nul) : result).trimmed();
}

// An APIC (v2.3/2.4) or PIC (v2.2) body: the picture after its header.
QByteArray id3Picture(const QByteArray& body, bool v22)
{
    if (body.size() < 4)
        return {};
    // For encoding 0, "image/png", a type byte and an empty description, the MIME text fills 1 to
    // 9, its NUL is at 10, the type at 11, the description's NUL at 12 and the picture starts at
    // 13.
    qsizetype at = 1;
    if (v22) {
        at += 3; // image format
    } else {
        at = body.indexOf('\0', at);
        if (at < 0)
            return {};
        ++at;
    }
    bool wide = body[0] == 1 || body[0] == 2;
    ++at; // picture type
    // The description ends with one NUL (two for UTF-16, aligned).
    while (at < body.size()) {
        if (!wide && body[at] == 0)
            return body.mid(at + 1);
        if (wide && at + 1 < body.size() && body[at] == 0 && body[at + 1] == 0)
            return body.mid(at + 2);
        // UTF-16 has to be stepped by whole units: in 41 00 00 00 ("A", then the terminator) a
        // step of one byte would find the two NULs at offset 1 and start the picture a byte early.
        at += wide ? 2 : 1;
    }
    return {};
}

// Returns where the audio starts: 0 without a tag, and possibly past the end of `b` when the tag
// is larger than the part read. A repeated text frame overwrites the earlier one, while the first
// picture that is not empty is kept.
qsizetype readID3(const QByteArray& b, VLMediaFileInfo& info, bool withPicture)
{
    if (b.size() < 10 || !b.startsWith("ID3"))
        return 0;
    int version = b[3];
    qsizetype end = 10 + qsizetype(syncsafe(b, 6));
    if (b[5] & 0x10)
        end += 10; // footer
    qsizetype at = 10;
    bool v22 = version == 2;
    // The v2.4 size is syncsafe and counts its own four bytes; the v2.3 size is plain and does
    // not, hence the extra 4.
    if (!v22 && (b[5] & 0x40) && fits(b, at, 4)) // extended header
        at += version == 4 ? qsizetype(syncsafe(b, at)) : qsizetype(be32(b, at)) + 4;
    qsizetype header = v22 ? 6 : 10;
    // A zero byte where a frame id should start is the padding that fills the rest of the tag.
    while (fits(b, at, header) && at + header <= end && b[at] != 0) {
        QByteArray id = b.mid(at, v22 ? 3 : 4);
        // The version decides how the size is read: 00 00 01 00 is 256 in v2.3 but 128 in v2.4.
        qint64 size = v22 ? be24(b, at + 3) : version == 4 ? syncsafe(b, at + 4) : be32(b, at + 4);
        if (!fits(b, at + header, size))
            break;
        QByteArray body = b.mid(at + header, size);
        if (id == "TIT2" || id == "TT2")
            info.title = id3Text(body);
        else if (id == "TPE1" || id == "TP1")
            info.artist = id3Text(body);
        else if (id == "TALB" || id == "TAL")
            info.album = id3Text(body);
        else if (id == "TCON" || id == "TCO")
            info.genre = id3Text(body);
        else if (withPicture && info.picture.isEmpty() && (id == "APIC" || id == "PIC"))
            info.picture = id3Picture(body, v22);
        at += header + size;
    }
    return end;
}

// The length of a constant-bit-rate MPEG-1 Layer III stream from its first frame header.
void readMp3Length(const QByteArray& b, qsizetype from, qint64 fileSize, VLMediaFileInfo& info)
{
    static const int kBitrates[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                      112, 128, 160, 192, 224, 256, 320, 0};
    for (qsizetype at = from; at + 4 <= b.size() && at < from + 65536; ++at) {
        // Eleven sync bits, MPEG-1 and Layer III; the lowest bit only tells whether a checksum
        // follows, so both 0xfa and 0xfb pass.
        if (uint8_t(b[at]) != 0xff || (uint8_t(b[at + 1]) & 0xfe) != 0xfa)
            continue;
        int kbps = kBitrates[(uint8_t(b[at + 2]) >> 4) & 0x0f];
        // Bits divided by kilobits per second are milliseconds: 4,000,000 bytes at 128 give
        // 250,000. The table's zeros (free format and the invalid index) leave the length unknown.
        if (kbps > 0)
            info.totalTime = (fileSize - at) * 8 / kbps;
        return;
    }
}

void readWav(const QByteArray& b, VLMediaFileInfo& info)
{
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE")
        return;
    uint32_t byteRate = 0;
    for (qsizetype at = 12; fits(b, at, 8);) {
        QByteArray id = b.mid(at, 4);
        qint64 size = le32(b, at + 4);
        // The byte rate is 8 bytes into the chunk body, which itself follows an 8-byte header.
        if (id == "fmt " && fits(b, at + 8, 16))
            byteRate = le32(b, at + 16);
        // Only the header of this chunk has to be in `b`, so the length is right for files far
        // larger than the part read: 1,764,000 bytes at 176,400 per second give 10,000 ms.
        if (id == "data") {
            if (byteRate > 0)
                info.totalTime = size * 1000 / byteRate;
            return;
        }
        // RIFF chunks are padded to an even length that the size leaves out: a body of 5 bytes
        // moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
}

void readVorbisComments(const QByteArray& b, qsizetype at, qsizetype end, VLMediaFileInfo& info)
{
    if (!fits(b, at, 4))
        return;
    at += 4 + le32(b, at); // vendor
    if (!fits(b, at, 4))
        return;
    uint32_t count = le32(b, at);
    at += 4;
    // The count comes from the file, so the range checks also bound the loop.
    for (uint32_t i = 0; i < count && fits(b, at, 4) && at < end; ++i) {
        qint64 length = le32(b, at);
        if (!fits(b, at + 4, length))
            return;
        QString comment = QString::fromUtf8(b.mid(at + 4, length));
        at += 4 + length;
        QString key = comment.section(QLatin1Char('='), 0, 0).toUpper();
        // Everything after the first '=' is the value, so "TITLE=a=b" gives "a=b".
        QString value = comment.section(QLatin1Char('='), 1);
        if (key == QLatin1String("TITLE"))
            info.title = value;
        else if (key == QLatin1String("ARTIST"))
            info.artist = value;
        else if (key == QLatin1String("ALBUM"))
            info.album = value;
        else if (key == QLatin1String("GENRE"))
            info.genre = value;
    }
}

void readFlac(const QByteArray& b, qsizetype at, VLMediaFileInfo& info, bool withPicture)
{
    if (!fits(b, at, 4) || b.mid(at, 4) != "fLaC")
        return;
    at += 4;
    for (bool last = false; !last && fits(b, at, 4);) {
        last = b[at] & 0x80;
        int type = b[at] & 0x7f;
        qint64 size = be24(b, at + 1);
        qsizetype body = at + 4;
        if (!fits(b, body, size))
            return;
        if (type == 0 && size >= 18) { // STREAMINFO
            // These 64 bits hold the sample rate (20), channels (3), sample size (5) and total
            // samples (36), hence the shift by 44 and the 36-bit mask. 441,000 samples at 44,100
            // give 10,000 ms; a total of 0 means unknown and gives 0.
            uint64_t bits = uint64_t(be32(b, body + 10)) << 32 | be32(b, body + 14);
            uint64_t rate = bits >> 44;
            uint64_t samples = bits & 0xFFFFFFFFFull;
            if (rate > 0)
                info.totalTime = int64_t(samples * 1000 / rate);
        } else if (type == 4) {
            readVorbisComments(b, body, body + size, info);
        } else if (type == 6 && withPicture && info.picture.isEmpty()) {
            qsizetype p = body + 4;
            p += 4 + (fits(b, p, 4) ? be32(b, p) : 0); // MIME type
            p += 4 + (fits(b, p, 4) ? be32(b, p) : 0); // description
            p += 16;                                   // width, height, depth, colours
            if (fits(b, p, 4) && fits(b, p + 4, be32(b, p)))
                info.picture = b.mid(p + 4, be32(b, p));
        }
        at = body + size;
    }
}

// Walks MP4 atoms from `at` to `end`; descends into the containers that lead to the tags.
void readAtoms(const QByteArray& b, qsizetype at, qsizetype end, VLMediaFileInfo& info,
               bool withPicture, const QByteArray& parent)
{
    while (fits(b, at, 8) && at < end) {
        qint64 size = be32(b, at);
        // The size counts the 8-byte header. Stopping below 8 also keeps a size of 0 from looping
        // on the same atom.
        QByteArray type = b.mid(at, 8).mid(4);
        if (size < 8 || at + size > end)
            return;
        qsizetype body = at + 8;
        if (type == "moov" || type == "udta" || type == "ilst")
            readAtoms(b, body, at + size, info, withPicture, type);
        else if (type == "meta")
            readAtoms(b, body + 4, at + size, info, withPicture, type);
        else if (type == "mvhd" && fits(b, body, 24)) {
            // These offsets hold for version 0 of the atom, with its 32-bit times; other versions
            // are passed over. A duration of 6,000 at a scale of 600 gives 10,000 ms.
            uint32_t scale = be32(b, body + 12);
            if (b[body] == 0 && scale > 0)
                info.totalTime = int64_t(be32(b, body + 16)) * 1000 / scale;
        } else if (parent == "ilst" && fits(b, body, 16) && b.mid(body + 4, 4) == "data") {
            // The tag's value is in a nested "data" atom whose size counts 16 bytes of size, name,
            // type and locale: 21 leaves a value of 5 bytes.
            qint64 dataSize = be32(b, body);
            QByteArray value = b.mid(body + 16, dataSize - 16);
            // Two of the names below are split literals because 'A' and 'a' are hex digits and
            // would be taken into the \xa9 escape.
            if (type == "covr" && withPicture && info.picture.isEmpty())
                info.picture = value;
            else if (type == "\xa9nam")
                info.title = QString::fromUtf8(value);
            else if (type == "\xa9"
                             "ART")
                info.artist = QString::fromUtf8(value);
            else if (type == "\xa9"
                             "alb")
                info.album = QString::fromUtf8(value);
            else if (type == "\xa9gen")
                info.genre = QString::fromUtf8(value);
        }
        at += size;
    }
}

} // namespace

bool VLMediaFileInfo::isMediaFile(const QString& path)
{
    static const QStringList kTypes{"mp3", "m4a", "m4b",  "m4p",  "aac", "mp4", "m4v", "mov",
                                    "wav", "aif", "aiff", "flac", "ogg", "oga", "opus"};
    return kTypes.contains(QFileInfo(path).suffix().toLower());
}

VLMediaFileInfo VLMediaFileInfo::read(const QString& path, bool withPicture)
{
    VLMediaFileInfo info;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return info;
    QByteArray head = file.read(kHeadBytes);
    QString type = QFileInfo(path).suffix().toLower();
    if (type == QLatin1String("wav")) {
        readWav(head, info);
    } else if (type == QLatin1String("flac")) {
        // The ID3 tag is read first, as its end is where "fLaC" is looked for. Vorbis comments
        // then overwrite its texts, but a picture it gave is kept.
        readFlac(head, readID3(head, info, withPicture), info, withPicture);
    } else if (head.mid(4, 4) == "ftyp") {
        readAtoms(head, 0, head.size(), info, withPicture, {});
    } else {
        qsizetype audio = readID3(head, info, withPicture);
        // The length needs the size of the whole file, not of the part read.
        if (type == QLatin1String("mp3"))
            readMp3Length(head, audio, file.size(), info);
    }
    return info;
}
