/*
 * Builds small WAV and MP3 files as byte arrays in memory and writes byte arrays to disk. The
 * integer helpers append fixed-width values in the byte order the format wants: low byte first for
 * RIFF fields and UTF-16 text, high byte first for ID3 frame sizes. The MP3 builder joins the
 * finished tag frames before it writes the tag header, because the header states their total size.
 */
#include "DemoMedia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{

void le32(QByteArray& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xff));
}

void le16(QByteArray& out, uint16_t v)
{
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}

void be32(QByteArray& out, uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        out.append(char((v >> (8 * i)) & 0xff));
}

QByteArray textFrame(const char* id, const QString& text)
{
    QByteArray body("\x01", 1); // UTF-16 with byte-order mark
    body.append("\xff\xfe", 2);
    for (QChar c : text)
        le16(body, c.unicode());
    QByteArray frame(id);
    be32(frame, uint32_t(body.size()));
    frame.append("\0\0", 2);
    return frame + body;
}

QByteArray pictureFrame(const QByteArray& png)
{
    QByteArray body("\x00", 1);
    body.append("image/png");
    body.append('\0');
    body.append('\x03'); // front cover
    body.append('\0');   // empty description
    body.append(png);
    QByteArray frame("APIC");
    be32(frame, uint32_t(body.size()));
    frame.append("\0\0", 2);
    return frame + body;
}

} // namespace

QByteArray DemoSilentWav(int milliseconds)
{
    const uint32_t rate = 8000;
    const uint32_t samples = rate * uint32_t(milliseconds) / 1000;
    QByteArray out("RIFF");
    // The RIFF size counts what follows it: 4 bytes of form type, 24 of format chunk, 8 of data
    // header, then the samples. 1000 ms gives 8000 samples and a size of 8036.
    le32(out, 36 + samples);
    out.append("WAVEfmt ");
    le32(out, 16);
    le16(out, 1); // PCM
    le16(out, 1); // mono
    le32(out, rate);
    le32(out, rate); // bytes a second
    le16(out, 1);
    le16(out, 8);
    out.append("data");
    le32(out, samples);
    // Unsigned 8-bit samples rest at 0x80; zero bytes would be the lowest level, not silence.
    out.append(QByteArray(int(samples), char(0x80)));
    return out;
}

QByteArray DemoTaggedMp3(const QString& title, const QString& artist, const QString& album,
                         const QString& genre, const QByteArray& png)
{
    QByteArray frames = textFrame("TIT2", title) + textFrame("TPE1", artist) +
                        textFrame("TALB", album) + textFrame("TCON", genre);
    if (!png.isEmpty())
        frames += pictureFrame(png);
    QByteArray out("ID3\x03\x00\x00", 6);
    uint32_t size = uint32_t(frames.size());
    // The tag size is stored as four bytes of 7 bits, top bit clear, and leaves out the 10-byte
    // header: 300 becomes 0, 0, 2, 44.
    for (int shift = 21; shift >= 0; shift -= 7)
        out.append(char((size >> shift) & 0x7f));
    out += frames;
    // Silent MPEG-1 Layer III frames, 128 kbit/s, 44.1 kHz: 417 bytes each.
    QByteArray frame(417, '\0');
    frame[0] = char(0xff);
    frame[1] = char(0xfb);
    frame[2] = char(0x90);
    frame[3] = char(0x64);
    for (int i = 0; i < 8; ++i)
        out += frame;
    return out;
}

bool DemoWriteFile(const QString& path, const QByteArray& bytes)
{
    // A folder that cannot be made shows up as a failing open. A short write gives false too.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}
