/*
 * Turns one file into a library track, or into nothing when TagLib finds no usable audio in it.
 * read() first checks that the file opens and has audio properties, then takes the common fields
 * from the generic tag and the rest from the property map, which uses the same keys for different
 * tag formats. Values with no field of their own go to the extras, mostly through put(), which
 * drops zero and empty ones. No track data is kept between calls.
 */
#include "VLTagReader.h"

#include <QDateTime>
#include <QFileInfo>
#include <QUrl>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>

namespace
{

QString qt(const TagLib::String& text)
{
    return QString::fromStdString(text.to8Bit(true)).trimmed();
}

// Only the first value of a key is used. A missing key and an empty list both give an empty text,
// which later reads as 0 or is left out.
QString property(const TagLib::PropertyMap& properties, const char* key)
{
    auto found = properties.find(key);
    return found == properties.end() || found->second.isEmpty() ? QString()
                                                                : qt(found->second.front());
}

// "3/12" gives 3 and 12.
std::pair<int, int> numberAndCount(const QString& text)
{
    // value() gives an empty text past the end, and toInt() gives 0 for what is not a number: "7"
    // gives 7 and 0, and an empty text gives 0 and 0.
    const QStringList parts = text.split(u'/');
    return {parts.value(0).toInt(), parts.value(1).toInt()};
}

// Pictures are kept in a different place for each tag format, so the concrete file type is found
// by cast. Types not tried here count 0, and put() then leaves the key out.
int artworkCount(TagLib::File* file)
{
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file))
        return mpeg->hasID3v2Tag() ? int(mpeg->ID3v2Tag()->frameListMap()["APIC"].size()) : 0;
    if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file))
        return int(flac->pictureList().size());
    if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(file))
        return mp4->hasMP4Tag() && mp4->tag()->contains("covr")
                   ? int(mp4->tag()->item("covr").toCoverArtList().size())
                   : 0;
    if (auto* vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File*>(file))
        return vorbis->tag() ? int(vorbis->tag()->pictureList().size()) : 0;
    return 0;
}

// The keys are lower case, so the caller must lower the suffix first; an unlisted suffix gives the
// general name.
QString kindOf(const QString& suffix)
{
    static const QHash<QString, QString> kinds{
        {"mp3", "MPEG audio file"}, {"m4a", "AAC audio file"},   {"m4b", "AAC audio file"},
        {"aac", "AAC audio file"},  {"flac", "FLAC audio file"}, {"ogg", "Ogg Vorbis file"},
        {"oga", "Ogg Vorbis file"}, {"opus", "Opus audio file"}, {"wav", "WAV audio file"},
        {"aif", "AIFF audio file"}, {"aiff", "AIFF audio file"}};
    return kinds.value(suffix, QStringLiteral("Audio file"));
}

void put(VLPlistValue::Dict& extras, const char* key, int64_t value)
{
    if (value > 0)
        extras.emplace_back(key, VLPlistValue::integer(value));
}

void put(VLPlistValue::Dict& extras, const char* key, const QString& value)
{
    if (!value.isEmpty())
        extras.emplace_back(key, VLPlistValue::string(value.toStdString()));
}

} // namespace

std::optional<VLEmbeddedTrackData> VLTagReader::read(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    TagLib::FileRef ref(name.constData(), true, TagLib::AudioProperties::Average);
    if (ref.isNull() || !ref.file()->isValid() || !ref.audioProperties())
        return std::nullopt;
    // Both must be missing: a file with a sample rate but a length of 0 is still taken.
    if (ref.audioProperties()->sampleRate() <= 0 &&
        ref.audioProperties()->lengthInMilliseconds() <= 0)
        return std::nullopt; // the type's name, but no sound TagLib can find in it
    const QFileInfo info(path);
    const TagLib::Tag* tag = ref.tag();
    const TagLib::PropertyMap properties = ref.file()->properties();

    VLEmbeddedTrackData track;
    // Percent-encoded: a space in the path becomes %20.
    track.setLocation(QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded));
    const QString title = tag ? qt(tag->title()) : QString();
    // completeBaseName() drops only the last suffix: "01. Intro.mp3" gives "01. Intro".
    track.setName(title.isEmpty() ? info.completeBaseName() : title);
    if (tag) {
        track.artist = qt(tag->artist());
        track.album = qt(tag->album());
        track.genre = qt(tag->genre());
    }
    track.albumArtist = property(properties, "ALBUMARTIST");
    track.totalTime = ref.audioProperties()->lengthInMilliseconds();
    const auto [trackNumber, trackCount] = numberAndCount(property(properties, "TRACKNUMBER"));
    const auto [discNumber, discCount] = numberAndCount(property(properties, "DISCNUMBER"));
    track.trackNumber = trackNumber;
    track.discNumber = discNumber;

    VLPlistValue::Dict extras;
    put(extras, "Kind", kindOf(info.suffix().toLower()));
    put(extras, "Size", info.size());
    put(extras, "Disc Count", discCount);
    put(extras, "Track Count", trackCount);
    put(extras, "Year", tag ? int64_t(tag->year()) : 0);
    extras.emplace_back("Date Added", VLPlistValue::date(QDateTime::currentSecsSinceEpoch()));
    put(extras, "Bit Rate", ref.audioProperties()->bitrate());
    put(extras, "Sample Rate", ref.audioProperties()->sampleRate());
    put(extras, "Comments", tag ? qt(tag->comment()) : QString());
    put(extras, "Artwork Count", artworkCount(ref.file()));
    if (property(properties, "COMPILATION").toInt() == 1)
        extras.emplace_back("Compilation", VLPlistValue::boolean(true));
    extras.emplace_back("Track Type", VLPlistValue::string("File"));
    track.extras = extras;
    return track;
}
