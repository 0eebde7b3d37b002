// vl_tagfile FILE [--cover PICTURE] [KEY=VALUE]...
//
// Writes the tags KEY=VALUE into the media file FILE with TagLib's generic properties (TITLE,
// ARTIST, ALBUMARTIST, ALBUM, TRACKNUMBER, DISCNUMBER, DATE, GENRE, COMPILATION, ...; values in
// UTF-8) and, with --cover, embeds the JPEG or PNG picture PICTURE as the front cover (MP3: an
// ID3v2 APIC frame, FLAC: a picture block, MP4/M4A: "covr"). Exits 1 with a message when the file
// cannot be read or saved, or the format takes no embedded cover.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/tpropertymap.h>
#include <vector>

namespace
{

int fail(const std::string& message)
{
    std::fprintf(stderr, "vl_tagfile: %s\n", message.c_str());
    return 1;
}

bool isPng(const std::string& data)
{
    return data.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

// Embeds `data` as the front cover; false when the file's format takes none here.
bool embedCover(TagLib::File* file, const std::string& data)
{
    const TagLib::ByteVector bytes(data.data(), unsigned(data.size()));
    const char* mime = isPng(data) ? "image/png" : "image/jpeg";
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file)) {
        auto* frame = new TagLib::ID3v2::AttachedPictureFrame; // the tag owns it
        frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        frame->setMimeType(mime);
        frame->setPicture(bytes);
        mpeg->ID3v2Tag(true)->addFrame(frame);
        return true;
    }
    if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file)) {
        auto* picture = new TagLib::FLAC::Picture; // the file owns it
        picture->setType(TagLib::FLAC::Picture::FrontCover);
        picture->setMimeType(mime);
        picture->setData(bytes);
        flac->addPicture(picture);
        return true;
    }
    if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(file)) {
        const TagLib::MP4::CoverArt cover(
            isPng(data) ? TagLib::MP4::CoverArt::PNG : TagLib::MP4::CoverArt::JPEG, bytes);
        mp4->tag()->setItem("covr", TagLib::MP4::CoverArtList().append(cover));
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return fail("usage: vl_tagfile FILE [--cover PICTURE] [KEY=VALUE]...");
    TagLib::FileRef ref(argv[1]);
    if (ref.isNull() || !ref.file()->isValid())
        return fail(std::string("cannot read ") + argv[1]);
    TagLib::PropertyMap properties = ref.file()->properties();
    std::string cover;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--cover" && i + 1 < argc) {
            std::ifstream in(argv[++i], std::ios::binary);
            cover.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (cover.empty())
                return fail(std::string("cannot read the picture ") + argv[i]);
            continue;
        }
        const auto equals = argument.find('=');
        if (equals == std::string::npos || equals == 0)
            return fail("not KEY=VALUE: " + argument);
        properties.replace(
            TagLib::String(argument.substr(0, equals), TagLib::String::UTF8),
            TagLib::StringList(TagLib::String(argument.substr(equals + 1), TagLib::String::UTF8)));
    }
    ref.file()->setProperties(properties);
    if (!cover.empty() && !embedCover(ref.file(), cover))
        return fail(std::string("no embedded cover in this format: ") + argv[1]);
    if (!ref.save())
        return fail(std::string("cannot save ") + argv[1]);
    return 0;
}
