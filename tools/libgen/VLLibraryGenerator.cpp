/*
 * Writes an invented music library as an XML property list, taking its random choices from one
 * seeded generator so that the seed and track count fix the output. Tracks are written first and
 * also kept as short records, because the playlists after them pick their items from those
 * records. The order of the draws is part of the result: adding, removing or moving a call on
 * Random shifts the values drawn after it. Text passes through a buffering emitter, and the
 * returned shape counts what was written.
 */
#include "VLLibraryGenerator.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace
{

// splitmix64: small, fast and the same everywhere, so output depends only on the seed.
class Random
{
public:
    explicit Random(uint64_t seed) : mState(seed) {}

    uint64_t next()
    {
        // The state only steps by a constant, and unsigned overflow wraps as intended. The lines
        // below scramble a copy, so the state itself stays a plain counter.
        uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [low, high].
    int64_t between(int64_t low, int64_t high)
    {
        // The +1 makes both ends reachable: between(8, 16) takes the remainder by 9, giving 0 to
        // 8, and adds 8. high must not be below low, since high = low - 1 would divide by zero.
        return low + int64_t(next() % uint64_t(high - low + 1));
    }
    // The remainder is 0 to 99, so 0 is never true and 100 always is. A draw is used up in either
    // case.
    bool chance(int percent) { return int(next() % 100) < percent; }
    template<size_t N> std::string_view pick(const std::array<std::string_view, N>& items)
    {
        return items[next() % N];
    }
    std::string persistentId()
    {
        // Sixteen zero-padded hex digits and the terminator.
        char text[17];
        std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(next()));
        return text;
    }

private:
    uint64_t mState;
};

// The non-ASCII words put multi-byte UTF-8 into names, and from there into the percent-encoded
// file paths.
constexpr std::array<std::string_view, 24> kWords = {
    "Blue",  "Night",   "River", "Fire",  "Dream",  "Silver", "Echo",  "Summer",
    "Glass", "Morning", "Ghost", "Heart", "Shadow", "Light",  "Ocean", "Train",
    "Café",  "Straße",  "Søren", "Ñandú", "Пламя",  "夜明け", "Été",   "Zürich"};
// Two of the names contain "&", which needs escaping in XML. None contains "/", so an artist used
// as a folder name adds exactly one path level.
constexpr std::array<std::string_view, 16> kArtists = {"The Rolling Stones",
                                                       "Björk",
                                                       "Sigur Rós",
                                                       "Motörhead",
                                                       "Beyoncé",
                                                       "Mötley Crüe",
                                                       "Queen",
                                                       "Simon & Garfunkel",
                                                       "Блестящие",
                                                       "坂本龍一",
                                                       "Daft Punk",
                                                       "Edith Piaf",
                                                       "Los Lobos",
                                                       "Hüsker Dü",
                                                       "Earth, Wind & Fire",
                                                       "Röyksopp"};
constexpr std::array<std::string_view, 12> kGenres = {
    "Rock",        "Pop",        "Jazz",    "Classical", "Electronic", "Hip-Hop/Rap",
    "Alternative", "Soundtrack", "Country", "R&B/Soul",  "World",      "Blues"};
constexpr std::array<std::string_view, 6> kComposers = {"Lennon/McCartney",
                                                        "J. S. Bach",
                                                        "Mick Jagger & Keith Richards",
                                                        "Ennio Morricone",
                                                        "Björn Ulvaeus & Benny Andersson",
                                                        "Traditional"};

constexpr int64_t kHfsEpochOffset = 2082844800; // seconds from 1904-01-01 to 1970-01-01

// Appends text with the player's escapes for XML.
void appendEscaped(std::string& out, std::string_view text)
{
    // Going byte by byte is correct for UTF-8, because the bytes of a multi-byte character are
    // never equal to an ASCII character such as "&".
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&#38;";
            break;
        case '<':
            out += "&#60;";
            break;
        case '>':
            out += "&#62;";
            break;
        default:
            out += c;
        }
    }
}

// Percent-encodes a path for a file URL the way the player does: unreserved characters and "/"
// stay, everything else (spaces, non-ASCII bytes) becomes %XX.
std::string percentEncoded(std::string_view path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: with a signed char a non-ASCII byte would be negative and index
    // kHex out of bounds. "é" is the bytes C3 A9 and becomes "%C3%A9".
    for (unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~' || c == '&' || c == ',' || c == '\'';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Expects seconds of zero or more, because the divisions and remainders truncate towards zero.
// Traced for 1577836800: 18262 days give z = 737730, era 5, doe 7245, yoe 19, doy 306 and mp 10,
// which is 2020-01-01T00:00:00Z.
std::string isoDate(int64_t seconds)
{
    // Civil date from days since 1970 (proleptic Gregorian).
    int64_t z = seconds / 86400 + 719468;
    // The Gregorian calendar repeats after 400 years, or 146097 days. Years here start on 1 March,
    // which puts the leap day at the end, where it does not disturb the month arithmetic.
    const int64_t era = z / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Five months from March on take 153 days, so this finds the month without a table; mp is 0
    // for March and 11 for February.
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close a year that began in March, so they belong to the next calendar
    // year.
    const int64_t year = yoe + era * 400 + (month <= 2);
    const int64_t rest = seconds % 86400;
    char text[96];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ",
                  static_cast<long long>(year), static_cast<long long>(month),
                  static_cast<long long>(day), static_cast<long long>(rest / 3600),
                  static_cast<long long>(rest / 60 % 60), static_cast<long long>(rest % 60));
    return text;
}

// Collects the XML in memory and hands it to the stream in large pieces. The stream is held by
// reference and must outlive the emitter, whose destructor writes the remainder.
class Emitter
{
public:
    explicit Emitter(std::ostream& out) : mOut(out) {}
    ~Emitter() { flush(); }

    // The text goes out unescaped, so callers must pass finished XML.
    void line(int indent, std::string_view text)
    {
        mBuffer.append(size_t(indent), '\t');
        mBuffer += text;
        mBuffer += '\n';
        // This is the only place that checks the size. key() may push the buffer past 1 MiB, and
        // the next line() call then empties it.
        if (mBuffer.size() > (1u << 20))
            flush();
    }
    // Only text is ever escaped; key and element must already be valid XML. Callers turn escape
    // off for numbers and dates, which hold no special characters.
    void key(int indent, std::string_view key, std::string_view element, std::string_view text,
             bool escape = true)
    {
        mBuffer.append(size_t(indent), '\t');
        mBuffer += "<key>";
        mBuffer += key;
        mBuffer += "</key><";
        mBuffer += element;
        mBuffer += '>';
        if (escape)
            appendEscaped(mBuffer, text);
        else
            mBuffer += text;
        mBuffer += "</";
        mBuffer += element;
        mBuffer += ">\n";
    }
    void string(int indent, std::string_view key, std::string_view text)
    {
        // The parameter hides the method of the same name, so this-> is required.
        this->key(indent, key, "string", text);
    }
    void integer(int indent, std::string_view key, int64_t value)
    {
        this->key(indent, key, "integer", std::to_string(value), false);
    }
    void date(int indent, std::string_view key, int64_t seconds)
    {
        this->key(indent, key, "date", isoDate(seconds), false);
    }
    void flag(int indent, std::string_view key, bool value)
    {
        // A property list writes a boolean as an empty element, so it cannot go through key(),
        // which puts text between two tags.
        line(indent, "<key>" + std::string(key) + (value ? "</key><true/>" : "</key><false/>"));
    }
    // Base64 turns three bytes into four characters: 4D 61 6E gives the 6-bit values 19, 22, 5 and
    // 46, or "TWFu". A last group of one byte ends in "==", one of two bytes in "=".
    void data(int indent, std::string_view key, const std::vector<uint8_t>& bytes)
    {
        static constexpr char kDigits[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string encoded;
        for (size_t i = 0; i < bytes.size(); i += 3) {
            // Bytes past the end count as zero bits, and the padding below marks them as absent.
            const uint32_t chunk = uint32_t(bytes[i]) << 16 |
                                   (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                                   (i + 2 < bytes.size() ? uint32_t(bytes[i + 2]) : 0);
            encoded += kDigits[chunk >> 18 & 63];
            encoded += kDigits[chunk >> 12 & 63];
            encoded += i + 1 < bytes.size() ? kDigits[chunk >> 6 & 63] : '=';
            encoded += i + 2 < bytes.size() ? kDigits[chunk & 63] : '=';
        }
        line(indent, "<key>" + std::string(key) + "</key>");
        line(indent, "<data>");
        // 72 is a multiple of 4, so no group is split between lines. 94 bytes encode to 128
        // characters, written as lines of 72 and 56.
        for (size_t i = 0; i < encoded.size(); i += 72)
            line(indent, std::string_view(encoded).substr(i, 72));
        line(indent, "</data>");
    }
    // Passes the text to the stream but does not flush the stream itself.
    void flush()
    {
        mOut.write(mBuffer.data(), std::streamsize(mBuffer.size()));
        mBuffer.clear();
    }

private:
    std::ostream& mOut;
    std::string mBuffer;
};

// An album is given one of these kinds for all its tracks, except Stream, which replaces the kind
// of single tracks.
enum class Kind { Song, Compilation, Stream, Remote, Podcast, Video };

// What writeTrack needs besides the album's texts. The records outlive the writing, because
// playlists are later filtered by kind and year.
struct Track {
    int64_t id;
    Kind kind;
    bool disabled;
    int64_t year;
    int64_t genre;
};

// Gives one to four words, drawn independently, so a word can repeat within a title and titles are
// not unique.
std::string title(Random& random)
{
    std::string name(random.pick(kWords));
    const int words = int(random.between(0, 3));
    for (int i = 0; i < words; ++i) {
        name += ' ';
        name += random.pick(kWords);
    }
    if (random.chance(5))
        name += " (Live – Remastered)";
    return name;
}

// Writes one entry of the Tracks dictionary, whose key repeats the track's id. Streams and remote
// tracks return early, so each early return must close the dict itself.
void writeTrack(Emitter& out, Random& random, const Track& track, std::string_view artist,
                std::string_view album, int number, int count)
{
    // The other dates are this one plus an offset of zero or more, so none in the entry is earlier
    // than Date Added.
    const int64_t added = random.between(1104537600, 1577836800); // 2005 .. 2020
    const std::string name = title(random);
    out.line(2, "<key>" + std::to_string(track.id) + "</key>");
    out.line(2, "<dict>");
    out.integer(3, "Track ID", track.id);
    out.string(3, "Name", name);
    // A stream has a URL in place of a file and uses none of artist, album, number or count.
    if (track.kind == Kind::Stream) {
        out.string(3, "Genre", "Radio");
        out.string(3, "Kind", "MPEG audio stream");
        out.date(3, "Date Modified", added);
        out.date(3, "Date Added", added);
        out.integer(3, "Bit Rate", 128);
        out.integer(3, "Play Count", random.between(0, 40));
        out.string(3, "Persistent ID", random.persistentId());
        out.string(3, "Track Type", "URL");
        out.string(3, "Location",
                   "http://streams.example.net/" + std::to_string(random.between(1000, 9999)) +
                       "/listen.pls");
        out.line(2, "</dict>");
        return;
    }
    const bool podcast = track.kind == Kind::Podcast;
    const bool video = track.kind == Kind::Video;
    // On a compilation each track draws its own artist; otherwise the album's artist is used and
    // nothing is drawn.
    const std::string trackArtist =
        track.kind == Kind::Compilation ? std::string(random.pick(kArtists)) : std::string(artist);
    out.string(3, "Artist", trackArtist);
    if (track.kind == Kind::Compilation)
        out.string(3, "Album Artist", "Various Artists");
    else if (random.chance(60))
        out.string(3, "Album Artist", artist);
    if (random.chance(40))
        out.string(3, "Composer", random.pick(kComposers));
    out.string(3, "Album", album);
    out.string(3, "Genre", podcast ? "Podcast" : kGenres[size_t(track.genre)]);
    out.string(3, "Kind",
               video                        ? "MPEG-4 video file"
               : track.kind == Kind::Remote ? "Apple Music AAC audio file"
                                            : "MPEG audio file");
    // The upper limit for videos does not fit in 32 bits, so sizes must stay 64-bit.
    out.integer(3, "Size",
                video ? random.between(200000000, 6000000000) : random.between(2000000, 14000000));
    out.integer(3, "Total Time", random.between(90000, video ? 7200000 : 480000));
    out.integer(3, "Disc Number", 1);
    out.integer(3, "Track Number", number);
    out.integer(3, "Track Count", count);
    out.integer(3, "Year", track.year);
    out.date(3, "Date Modified", added + random.between(0, 86400 * 30));
    out.date(3, "Date Added", added);
    out.integer(3, "Bit Rate", random.chance(70) ? 256 : 128);
    out.integer(3, "Sample Rate", 44100);
    if (random.chance(70)) {
        const int64_t played = added + random.between(3600, 86400 * 365);
        out.integer(3, "Play Count", random.between(1, 200));
        // Both keys hold the same moment, this one counted from 1904. Even the earliest possible
        // value, 1104537600 + 3600 + 2082844800 = 3187386000, is too large for a signed 32-bit
        // integer.
        out.integer(3, "Play Date", played + kHfsEpochOffset);
        out.date(3, "Play Date UTC", played);
    }
    if (random.chance(15)) {
        out.integer(3, "Skip Count", random.between(1, 9));
        out.date(3, "Skip Date", added + random.between(3600, 86400 * 365));
    }
    // Ratings are stored as 20, 40, 60, 80 or 100, one to five steps of 20.
    if (random.chance(30))
        out.integer(3, "Rating", random.between(1, 5) * 20);
    if (random.chance(20)) {
        out.integer(3, "Album Rating", random.between(1, 5) * 20);
        out.flag(3, "Album Rating Computed", true);
    }
    if (track.kind == Kind::Compilation)
        out.flag(3, "Compilation", true);
    if (track.disabled)
        out.flag(3, "Disabled", true);
    out.integer(3, "Artwork Count", 1);
    if (!trackArtist.empty() && random.chance(25))
        out.string(3, "Sort Artist", trackArtist);
    out.string(3, "Persistent ID", random.persistentId());
    if (video) {
        out.flag(3, "Has Video", true);
        out.flag(3, random.chance(50) ? "Movie" : "TV Show", true);
    }
    if (podcast) {
        out.flag(3, "Podcast", true);
        out.flag(3, "Unplayed", random.chance(50));
    }
    // Remote tracks have no file, so they end before the location and folder counts.
    if (track.kind == Kind::Remote) {
        out.string(3, "Track Type", "Remote");
        out.line(2, "</dict>");
        return;
    }
    out.string(3, "Track Type", "File");
    const std::string folder = podcast ? "Podcasts" : video ? "Movies" : "Music";
    char prefix[8];
    // Numbers run from 1 to 16, so the prefix is three characters, such as "07 ", and fits.
    std::snprintf(prefix, sizeof prefix, "%02d ", number);
    // The file name repeats the Name value drawn above. Compilations share one folder, since their
    // tracks have different artists.
    const std::string path =
        "/Users/listener/Music/iTunes/iTunes Media/" + folder + "/" +
        (track.kind == Kind::Compilation ? std::string("Compilations") : std::string(artist)) +
        "/" + std::string(album) + "/" + prefix + name + (video ? ".m4v" : ".mp3");
    const bool localhost = random.chance(50);
    // The path starts with "/", so both prefixes give a valid URL. Percent-encoding leaves "&"
    // alone and string() then escapes it, giving "Simon%20&#38;%20Garfunkel".
    out.string(3, "Location", (localhost ? "file://localhost" : "file://") + percentEncoded(path));
    out.integer(3, "File Folder Count", 5);
    out.integer(3, "Library Folder Count", 1);
    out.line(2, "</dict>");
}

// Filler of the requested size, mostly zero bytes; it encodes no rules that match the playlist's
// items. A byte costs one draw or two, depending on the first.
std::vector<uint8_t> smartBytes(Random& random, size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (auto& byte : bytes)
        byte = random.chance(70) ? 0 : uint8_t(random.next());
    return bytes;
}

// The rows in write() fill this by position. The five bools would swap without a compile error, so
// moving or adding a field means checking each row.
struct Playlist {
    std::string name;
    int distinguishedKind = 0;
    bool master = false, folder = false, smart = false, noItems = false, hidden = false;
    std::string parent; // persistent id of the folder holding it
    std::vector<int64_t> items;
};

// The id is passed in, not stored in the list, because a folder's id must equal the parent value
// its children already hold.
void writePlaylist(Emitter& out, Random& random, const Playlist& list, const std::string& id,
                   int64_t playlistId)
{
    out.line(2, "<dict>");
    if (list.master)
        out.flag(3, "Master", true);
    out.integer(3, "Playlist ID", playlistId);
    out.string(3, "Playlist Persistent ID", id);
    if (!list.parent.empty())
        out.string(3, "Parent Persistent ID", list.parent);
    if (list.master || list.distinguishedKind != 0)
        out.flag(3, "All Items", true);
    // The key appears only on hidden lists; the others leave it out.
    if (list.hidden)
        out.flag(3, "Visible", false);
    if (list.distinguishedKind != 0)
        out.integer(3, "Distinguished Kind", list.distinguishedKind);
    if (list.folder)
        out.flag(3, "Folder", true);
    out.string(3, "Name", list.name);
    if (list.smart) {
        out.data(3, "Smart Info", smartBytes(random, 94));
        out.data(3, "Smart Criteria", smartBytes(random, 400));
    }
    // noItems drops the key and array altogether, whereas a list that merely has no items still
    // writes an empty array.
    if (!list.noItems) {
        out.line(3, "<key>Playlist Items</key>");
        out.line(3, "<array>");
        for (int64_t item : list.items) {
            out.line(4, "<dict>");
            out.integer(5, "Track ID", item);
            out.line(4, "</dict>");
        }
        out.line(3, "</array>");
    }
    out.line(2, "</dict>");
}

} // namespace

VLLibraryGenerator::VLLibraryGenerator(size_t trackCount, uint64_t seed)
    : mTrackCount(trackCount), mSeed(seed)
{
}

// Starts a new generator from the seed on each call, so repeated calls write the same text. A
// track count of zero still gives a complete document with its playlists.
VLLibraryShape VLLibraryGenerator::write(std::ostream& stream) const
{
    Random random(mSeed);
    Emitter out(stream);
    VLLibraryShape shape;

    out.line(0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    out.line(0, "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">");
    out.line(0, "<plist version=\"1.0\">");
    out.line(0, "<dict>");
    out.integer(1, "Major Version", 1);
    out.integer(1, "Minor Version", 1);
    out.date(1, "Date", 1577836800);
    out.string(1, "Application Version", "12.9.5.5");
    out.integer(1, "Features", 5);
    out.flag(1, "Show Content Ratings", true);
    out.string(1, "Music Folder", "file:///Users/listener/Music/iTunes/iTunes%20Media/");
    out.string(1, "Library Persistent ID", random.persistentId());
    out.line(1, "<key>Tracks</key>");
    out.line(1, "<dict>");

    // Track ids as the player hands them out: ascending, with gaps.
    std::vector<Track> tracks;
    tracks.reserve(mTrackCount);
    int64_t nextId = 1000;
    // Each round makes one album. The last album may be cut off when the total is reached, while
    // its tracks still state the full count drawn for it.
    while (tracks.size() < mTrackCount) {
        const int roll = int(random.between(0, 99));
        // The limits are cumulative: 0 to 9 is a compilation (10%), 10 and 11 a podcast (2%), 12 a
        // video (1%), 13 and 14 remote (2%), and the remaining 85% are songs.
        const Kind albumKind = roll < 10   ? Kind::Compilation
                               : roll < 12 ? Kind::Podcast
                               : roll < 13 ? Kind::Video
                               : roll < 15 ? Kind::Remote
                                           : Kind::Song;
        const std::string artist(random.pick(kArtists));
        const std::string album = title(random);
        const int64_t year = random.between(1960, 2019);
        const int64_t genre = random.between(0, int64_t(kGenres.size()) - 1);
        const int count = int(random.between(8, 16));
        for (int number = 1; number <= count && tracks.size() < mTrackCount; ++number) {
            Track track{nextId, albumKind, random.chance(2), year, genre};
            nextId += random.between(2, 4);
            if (random.chance(2))
                track.kind = Kind::Stream;
            // The kind must be final by now, so that the record used for playlists agrees with the
            // entry written.
            tracks.push_back(track);
            writeTrack(out, random, track, artist, album, number, count);
        }
    }
    shape.tracks = tracks.size();
    out.line(1, "</dict>");

    // Returns the ids of matching tracks in library order, without duplicates.
    auto subset = [&](auto&& keep) {
        std::vector<int64_t> items;
        for (const Track& track : tracks) {
            if (keep(track))
                items.push_back(track.id);
        }
        return items;
    };
    // Picks with replacement, so a track can appear more than once and size may exceed the number
    // of tracks. The empty check avoids a remainder by zero.
    auto sample = [&](size_t size) {
        std::vector<int64_t> items;
        for (size_t i = 0; i < size && !tracks.empty(); ++i)
            items.push_back(tracks[size_t(random.next() % tracks.size())].id);
        return items;
    };
    // One percent of the library, but at least 1: 5000 tracks give 50, and 40 tracks give 1.
    const size_t unit = std::max<size_t>(1, mTrackCount / 100);

    // The lists are completed before any is written, because a folder gathers the items of
    // children that come after it.
    std::vector<Playlist> lists;
    lists.push_back(
        {"Library", 0, true, false, false, false, true, {}, subset([](auto&) { return true; })});
    // Leaves out streams, remote tracks, podcasts and videos.
    lists.push_back({"Music", 4, false, false, false, false, false, {}, subset([](const Track& t) {
                         return t.kind == Kind::Song || t.kind == Kind::Compilation;
                     })});
    lists.push_back({"Movies", 2, false, false, false, false, false, {}, subset([](const Track& t) {
                         return t.kind == Kind::Video;
                     })});
    lists.push_back({"TV Shows", 3, false, false, false, false, false, {}, {}});
    lists.push_back(
        {"Podcasts", 10, false, false, false, false, false, {}, subset([](const Track& t) {
             return t.kind == Kind::Podcast;
         })});
    lists.push_back({"Audiobooks", 5, false, false, false, false, false, {}, {}});
    lists.push_back({"Purchased", 19, false, false, false, false, false, {}, sample(unit)});
    lists.push_back({"Genius", 26, false, false, false, true, false, {}, {}});
    lists.push_back({"iTunes U", 20, false, false, false, false, false, {}, {}});
    lists.push_back({"Books", 22, false, false, false, false, false, {}, {}});
    lists.push_back(
        {"90’s Music", 0, false, false, true, false, false, {}, subset([](const Track& t) {
             return t.year >= 1990 && t.year < 2000;
         })});
    // The contents of this list and the next are random picks; they follow neither the dates nor
    // the play counts written above.
    lists.push_back({"Recently Added", 0, false, false, true, false, false, {}, sample(unit * 2)});
    lists.push_back({"Top 25 Most Played", 0, false, false, true, false, false, {}, sample(25)});
    lists.push_back({"Hidden Helper", 0, false, false, false, false, true, {}, sample(10)});
    lists.push_back({"Vellicor", 0, false, false, false, false, false, {}, sample(12)});
    // Drawn before the children are built, since they store it as their parent.
    const std::string folderId = random.persistentId();
    lists.push_back({"Parties & Friends", 0, false, true, false, false, false, {}, {}});
    for (int i = 0; i < 3; ++i)
        lists.push_back({"Party " + std::to_string(i + 1) + " – Bar <Süd>", 0, false, false, false,
                         false, false, folderId, sample(unit)});
    // A braced list is evaluated left to right, so the title is drawn before the size and the
    // items. Moving these values out could change the output for a seed.
    for (int i = 0; i < 16; ++i)
        lists.push_back({title(random),
                         0,
                         false,
                         false,
                         false,
                         false,
                         false,
                         {},
                         sample(size_t(random.between(1, 3)) * unit)});
    lists.push_back({"Empty", 0, false, false, false, true, false, {}, {}});

    out.line(1, "<key>Playlists</key>");
    out.line(1, "<array>");
    // Starts above the last track id, so playlist ids and track ids never overlap.
    int64_t playlistId = nextId + 1000;
    for (const Playlist& list : lists) {
        // The folder's items are its children's items, as the player writes them.
        Playlist written = list;
        // Children are matched against the one folderId, so this works for a single folder; a
        // second would need its own id and match.
        if (list.folder) {
            for (const Playlist& child : lists) {
                if (child.parent == folderId)
                    written.items.insert(written.items.end(), child.items.begin(),
                                         child.items.end());
            }
        }
        // The folder reuses its id and makes no draw here.
        const std::string id = list.folder ? folderId : random.persistentId();
        writePlaylist(out, random, written, id, playlistId);
        playlistId += random.between(1, 50);
        shape.playlists += 1;
        // Counts the entries actually written: lists with noItems add nothing, and a child's items
        // count again in its folder.
        shape.playlistItems += written.noItems ? 0 : written.items.size();
    }
    out.line(1, "</array>");
    out.line(0, "</dict>");
    out.line(0, "</plist>");
    // Text still in the buffer reaches the stream when the emitter is destroyed on return.
    return shape;
}
