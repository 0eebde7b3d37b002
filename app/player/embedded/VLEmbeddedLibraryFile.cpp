#include "VLEmbeddedLibraryFile.h"

#include "VLEmbeddedLibraryRecords.h"
#include "VLLibraryScanner.h"
#include "plist/VLPlistError.h"
#include "plist/VLPlistReader.h"
#include "plist/VLPlistTreeBuilder.h"
#include "plist/VLPlistWriter.h"

#include <QSaveFile>
#include <algorithm>
#include <array>
#include <fcntl.h>
#include <optional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <unordered_map>

namespace
{

// Bytes of text gathered before they go to the file.
constexpr std::size_t kFlushSize = 1 << 20;

// Streams a library file. A track record goes straight into the track's fields and its packed
// extras, key by key (only a container inside it is built as a small tree); each playlist record
// and each other top-level value is built as a small tree on its own and handed over as soon as
// it is complete.
class LibraryReader : public VLPlistHandler
{
public:
    VLEmbeddedLibrary library;
    bool sawRoot = false;

    void beginDict() override { open(true); }
    void endDict() override { close(true); }
    void beginArray() override { open(false); }
    void endArray() override { close(false); }
    void key(std::string_view key) override
    {
        if (mSub)
            mSub->key(key);
        else if (mTrack)
            mTrackKey = &trackKey(key);
        else if (mDepth == 1)
            mRootKey = key;
    }
    void string(std::string_view v) override
    {
        if (inTrack())
            return trackText(v);
        scalar([&](VLPlistHandler& h) { h.string(v); });
    }
    void integer(int64_t v) override
    {
        if (inTrack())
            return trackValue(VLPlistValue::integer(v));
        scalar([&](VLPlistHandler& h) { h.integer(v); });
    }
    void real(double v) override
    {
        if (inTrack())
            return trackValue(VLPlistValue::real(v));
        scalar([&](VLPlistHandler& h) { h.real(v); });
    }
    void boolean(bool v) override
    {
        if (inTrack())
            return trackValue(VLPlistValue::boolean(v));
        scalar([&](VLPlistHandler& h) { h.boolean(v); });
    }
    void date(int64_t v) override
    {
        if (inTrack())
            return trackValue(VLPlistValue::date(v));
        scalar([&](VLPlistHandler& h) { h.date(v); });
    }
    void data(std::span<const uint8_t> v) override
    {
        if (inTrack())
            return trackValue(VLPlistValue::data({v.begin(), v.end()}));
        scalar([&](VLPlistHandler& h) { h.data(v); });
    }

private:
    bool startsRecord() const
    {
        if (mDepth == 1)
            return mRootKey != "Tracks" && mRootKey != "Playlists";
        return mDepth == 2;
    }

    // A scalar of the track record being read (not inside a container of it).
    bool inTrack() const { return mTrack && !mSub; }

    void trackValue(const VLPlistValue& value)
    {
        if (const int slot = VLTrackOwnTextSlot(mTrackKey->name); slot >= 0)
            mOwnTexts[std::size_t(slot)].reset(); // a later value replaces a text read before
        if (!VLApplyTrackKey(*mTrack, mTrackKey->name, value))
            mExtras.emplace_back(mTrackKey->packed, value);
    }

    // A text of the track record being read, the most common value there: straight from the
    // parser's bytes into the field or the packed extras, making no value on the way.
    void trackText(std::string_view v)
    {
        VLEmbeddedTrackData& track = *mTrack;
        const std::string_view key = mTrackKey->name;
        if (VLSharedText* field = VLTrackTextField(track, key)) {
            *field = shared(v);
        } else if (const int slot = VLTrackOwnTextSlot(key); slot >= 0) {
            // Gathered for the record's one block of texts (finishTrack).
            mOwnTexts[slot] = OwnText{uint32_t(mOwnBytes.size()), uint32_t(v.size())};
            mOwnBytes.append(v);
        } else if (key == "Persistent ID") {
            track.persistentID =
                VLPersistentIDFromString(QString::fromUtf8(v.data(), qsizetype(v.size())));
        } else if (key == "Track Type") {
            track.stream = v == "URL";
            mExtras.emplaceString(mTrackKey->packed, v);
        } else {
            // The player's number keys take a text as 0, as VLApplyTrackKey does; it also marks
            // "Podcast", whatever the value.
            static const VLPlistValue kText = VLPlistValue::string({});
            if (!VLApplyTrackKey(track, key, kText))
                mExtras.emplaceString(mTrackKey->packed, v);
        }
    }

    void open(bool dict)
    {
        if (mDepth == 0)
            sawRoot = dict;
        if (!mSub && !mTrack && dict && mDepth == 2 && mRootKey == "Tracks") {
            mTrack.emplace();
            ++mDepth;
            return;
        }
        if (!mSub && mTrack) { // a container inside a track record
            mSub = std::make_unique<VLPlistTreeBuilder>();
            mSubBase = mDepth;
        } else if (!mSub && mDepth > 0 && startsRecord()) {
            mSub = std::make_unique<VLPlistTreeBuilder>();
            mSubBase = mDepth;
        }
        ++mDepth;
        if (mSub)
            dict ? mSub->beginDict() : mSub->beginArray();
    }

    void close(bool dict)
    {
        --mDepth;
        if (!mSub) {
            if (mTrack && mDepth == 2)
                finishTrack();
            return;
        }
        dict ? mSub->endDict() : mSub->endArray();
        if (mDepth == mSubBase)
            finish();
    }

    template<typename F> void scalar(F forward)
    {
        if (!mSub && mDepth > 0 && startsRecord()) {
            mSub = std::make_unique<VLPlistTreeBuilder>();
            mSubBase = mDepth;
            forward(*mSub);
            finish();
            return;
        }
        if (mSub)
            forward(*mSub);
    }

    void finishTrack()
    {
        VLEmbeddedTrackData track = std::move(*mTrack);
        mTrack.reset();
        const bool keep = track.id > 0 && !library.trackWithID(track.id);
        if (keep) {
            std::array<VLTextBlock::Text, kOwnTexts> texts;
            for (std::size_t i = 0; i < kOwnTexts; ++i)
                if (mOwnTexts[i])
                    texts[i] =
                        std::string_view(mOwnBytes).substr(mOwnTexts[i]->at, mOwnTexts[i]->size);
            track.texts = VLTextBlock(texts);
            track.extras = mExtras; // a block of the entries' size
        }
        mOwnTexts.fill(std::nullopt);
        mOwnBytes.clear();
        mExtras.clear();
        mTrackKey = nullptr;
        if (!keep)
            return;
        if (track.persistentID == 0)
            track.persistentID = library.makePersistentID();
        library.addTrack(std::move(track));
    }

    void finish()
    {
        VLPlistValue value = mSub->takeResult();
        mSub.reset();
        if (mTrack) {
            trackValue(value);
            return;
        }
        if (mDepth == 1) {
            if (mRootKey == "Library Persistent ID" && value.type() == VLPlistValue::Type::String)
                library.libraryPersistentID =
                    VLPersistentIDFromString(QString::fromStdString(value.asString()));
            library.rootExtras.emplace_back(mRootKey, std::move(value));
            return;
        }
        if (value.type() != VLPlistValue::Type::Dict)
            return;
        if (mRootKey == "Playlists") {
            auto list =
                std::make_unique<VLEmbeddedPlaylistData>(VLPlaylistFromRecord(value, library));
            if (list->id <= 0 || library.playlistWithID(list->id))
                list->id = library.nextPlaylistID;
            if (list->persistentID == 0)
                list->persistentID = library.makePersistentID();
            library.nextPlaylistID = std::max(library.nextPlaylistID, list->id + 1);
            library.playlists.push_back(std::move(list));
        }
    }

    // A text as read: an empty one stays apart from a missing (null) one.
    static QString text(std::string_view utf8)
    {
        return utf8.empty() ? QStringLiteral("")
                            : QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    }

    // The one copy of a text that many tracks repeat (artists, albums, genres), found by its
    // UTF-8 bytes so that a repeat costs no conversion.
    VLSharedText shared(std::string_view utf8)
    {
        auto found = mTexts.find(utf8);
        if (found == mTexts.end())
            found = mTexts.emplace(std::string(utf8), VLSharedText(text(utf8))).first;
        return found->second;
    }

    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept
        {
            return std::hash<std::string_view>()(text);
        }
    };
    std::unordered_map<std::string, VLSharedText, TextHash, std::equal_to<>> mTexts;
    std::optional<VLEmbeddedTrackData> mTrack; // the track record being read
    // That record's own texts (name, location, lyrics): where each stands in mOwnBytes.
    struct OwnText {
        uint32_t at, size;
    };
    static constexpr std::size_t kOwnTexts = VLEmbeddedTrackData::LyricsText + 1;
    std::array<std::optional<OwnText>, kOwnTexts> mOwnTexts;
    std::string mOwnBytes;
    VLPackedDict mExtras; // the packed extras of that record, its room kept from record to record
    // A key of the track records and its number in the packed extras, found once for the read.
    struct TrackKey {
        std::string name;
        uint64_t packed;
        TrackKey* next = nullptr; // the key that followed it last
    };
    // The key `name` of a track record. Records give their keys in one order, so the key that
    // followed the one before last time is tried first.
    TrackKey& trackKey(std::string_view name)
    {
        TrackKey*& predicted = mTrackKey ? mTrackKey->next : mFirstKey;
        if (predicted && predicted->name == name)
            return *predicted;
        auto found = mTrackKeys.find(name);
        if (found == mTrackKeys.end())
            found = mTrackKeys
                        .emplace(std::string(name),
                                 TrackKey{std::string(name), VLPackedDict::keyNumber(name)})
                        .first;
        predicted = &found->second;
        return found->second;
    }

    std::unordered_map<std::string, TrackKey, TextHash, std::equal_to<>> mTrackKeys;
    TrackKey* mFirstKey = nullptr; // the first key of the record before
    // The key of the value about to come; none before a record's first key.
    TrackKey* mTrackKey = nullptr;
    int mDepth = 0;
    std::string mRootKey;
    std::unique_ptr<VLPlistTreeBuilder> mSub;
    int mSubBase = 0;
};

// Reads the file mapped into memory with the fast scanner; false when the file cannot be mapped
// or is not in the shape the scanner reads (the handler is then to be discarded). The player
// replaces its file by renaming a new one over it, so the mapped file is never cut short under
// the scan.
bool scanMapped(const std::string& path, VLPlistHandler& handler)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status = {};
    void* mapped = MAP_FAILED;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
        mapped = ::mmap(nullptr, std::size_t(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED)
        return false;
    const std::size_t size = std::size_t(status.st_size);
    const auto unmap = [size](void* bytes) { ::munmap(bytes, size); };
    const std::unique_ptr<void, decltype(unmap)> mapping(mapped, unmap);
    ::madvise(mapped, size, MADV_SEQUENTIAL);
    return VLLibraryScanner::scan(std::string_view(static_cast<const char*>(mapped), size), handler,
                                  true);
}

} // namespace

VLEmbeddedLibrary VLEmbeddedLibraryFile::read(const QString& path)
{
    // The usual file takes the fast scan; any other form, and any fault, the general reader,
    // which says what is wrong.
    const std::string file = path.toStdString();
    auto reader = std::make_unique<LibraryReader>();
    if (!scanMapped(file, *reader)) {
        reader = std::make_unique<LibraryReader>();
        VLPlistReader::streamFile(file, *reader);
    }
    if (!reader->sawRoot)
        throw VLPlistError(0, "not a library file: its root is not a dictionary");
    std::erase_if(reader->library.rootExtras,
                  [](const auto& e) { return e.first == "Library Persistent ID"; });
    return std::move(reader->library);
}

VLPlistValue VLEmbeddedLibraryFile::toPlist(const VLEmbeddedLibrary& library)
{
    VLPlistValue::Dict root = library.rootExtras;
    root.emplace_back(
        "Library Persistent ID",
        VLPlistValue::string(VLPersistentIDString(library.libraryPersistentID).toStdString()));
    VLPlistValue::Dict tracks;
    tracks.reserve(library.trackOrder.size());
    for (int id : library.trackOrder)
        if (auto found = library.tracks.find(id); found != library.tracks.end())
            tracks.emplace_back(std::to_string(id), VLRecordFromTrack(found->second));
    root.emplace_back("Tracks", VLPlistValue::dict(std::move(tracks)));
    VLPlistValue::Array playlists;
    for (const auto& list : library.playlists)
        playlists.push_back(VLRecordFromPlaylist(*list));
    root.emplace_back("Playlists", VLPlistValue::array(std::move(playlists)));
    return VLPlistValue::dict(std::move(root));
}

void VLEmbeddedLibraryFile::write(const QString& path, const VLEmbeddedLibrary& library)
{
    write(path, VLEmbeddedLibrarySnapshot::of(library));
}

void VLEmbeddedLibraryFile::write(const QString& path, const VLEmbeddedLibrarySnapshot& library)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::system_error(std::make_error_code(std::errc::io_error),
                                "cannot write " + path.toStdString() + ": " +
                                    file.errorString().toStdString());
    std::string out = VLPlistWriter::header() + "<dict>\n";
    const auto flush = [&](bool always) {
        if (!always && out.size() < kFlushSize)
            return;
        if (file.write(out.data(), qint64(out.size())) != qint64(out.size()))
            throw std::system_error(std::make_error_code(std::errc::io_error),
                                    "cannot write " + path.toStdString() + ": " +
                                        file.errorString().toStdString());
        out.clear();
    };
    for (const auto& [key, value] : library.rootExtras)
        VLPlistWriter::appendEntry(out, key, value, 1);
    VLPlistWriter::appendEntry(
        out, "Library Persistent ID",
        VLPlistValue::string(VLPersistentIDString(library.libraryPersistentID).toStdString()), 1);
    out += "\t<key>Tracks</key>\n\t<dict>\n";
    for (const auto& track : library.tracks) {
        VLPlistWriter::appendEntry(out, std::to_string(track.id), VLRecordFromTrack(track), 2);
        flush(false);
    }
    out += "\t</dict>\n\t<key>Playlists</key>\n\t<array>\n";
    for (const auto& list : library.playlists) {
        VLPlistWriter::appendValue(out, VLRecordFromPlaylist(list), 2);
        flush(false);
    }
    out += "\t</array>\n</dict>\n" + VLPlistWriter::footer();
    flush(true);
    if (!file.commit())
        throw std::system_error(std::make_error_code(std::errc::io_error),
                                "cannot write " + path.toStdString() + ": " +
                                    file.errorString().toStdString());
}

VLEmbeddedPlaylistData& VLEmbeddedLibraryFile::addPlaylist(VLEmbeddedLibrary& library,
                                                           const QString& name,
                                                           int distinguishedKind, bool master)
{
    auto list = std::make_unique<VLEmbeddedPlaylistData>();
    list->id = library.nextPlaylistID++;
    list->persistentID = library.makePersistentID();
    list->name = name;
    list->master = master;
    list->distinguishedKind = distinguishedKind;
    list->specialKind = VLEmbeddedLibrary::kindForDistinguishedKind(distinguishedKind);
    if (master) {
        list->extras.emplace_back("Visible", VLPlistValue::boolean(false));
        list->extras.emplace_back("All Items", VLPlistValue::boolean(true));
    }
    library.playlists.push_back(std::move(list));
    return *library.playlists.back();
}

VLEmbeddedLibrary VLEmbeddedLibraryFile::makeEmpty(uint64_t seed)
{
    VLEmbeddedLibrary library;
    library.libraryPersistentID = seed | 1;
    library.rootExtras = {
        {"Major Version", VLPlistValue::integer(1)},
        {"Minor Version", VLPlistValue::integer(1)},
        {"Application Version", VLPlistValue::string("7.7")},
        {"Features", VLPlistValue::integer(5)},
        {"Show Content Ratings", VLPlistValue::boolean(true)},
    };
    library.nextPlaylistID = 1000;
    addPlaylist(library, QStringLiteral("Library"), 0, true);
    addPlaylist(library, QStringLiteral("Music"), 4);
    addPlaylist(library, QStringLiteral("Movies"), 2);
    addPlaylist(library, QStringLiteral("TV Shows"), 3);
    addPlaylist(library, QStringLiteral("Podcasts"), 10);
    addPlaylist(library, QStringLiteral("Party Shuffle"), 22);
    return library;
}
