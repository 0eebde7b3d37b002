// The large-library generator writes files the reader takes and the library loader expects.
#include "VLLibraryGenerator.h"
#include "plist/VLPlistReader.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace
{

// The library is written into memory, so the tests need no file. `shape` is filled only when the
// caller asks for it, with the counts the generator says it wrote.
std::string generate(size_t tracks, uint64_t seed, VLLibraryShape* shape = nullptr)
{
    std::ostringstream out;
    const VLLibraryShape written = VLLibraryGenerator(tracks, seed).write(out);
    if (shape)
        *shape = written;
    return out.str();
}

bool has(const VLPlistValue& record, const char* key)
{
    return record.find(key) != nullptr;
}

} // namespace

TEST(VLLibraryGeneratorTests, theSameCountAndSeedGiveTheSameBytes)
{
    // Each call builds a new generator, so equal output means that nothing but the count and the
    // seed goes into it. The second line makes sure that the seed really matters.
    EXPECT_EQ(generate(120, 7), generate(120, 7));
    EXPECT_NE(generate(120, 7), generate(120, 8));
}

TEST(VLLibraryGeneratorTests, writesALibraryShapedLikeTheRealOnes)
{
    VLLibraryShape shape;
    // The text goes through the real reader, so it has to be a valid property list before any
    // count is compared. `shape` is filled while the argument is evaluated and is ready for the
    // checks below.
    const VLPlistValue root = VLPlistReader::readString(generate(600, 1, &shape));
    const auto& tracks = root.find("Tracks")->asDict();
    const auto& playlists = root.find("Playlists")->asArray();
    ASSERT_EQ(tracks.size(), 600u);
    EXPECT_EQ(shape.tracks, 600u);
    EXPECT_EQ(playlists.size(), shape.playlists);

    std::set<int64_t> ids;
    size_t keys = 0, compilations = 0, disabled = 0, video = 0, podcasts = 0, streams = 0,
           remote = 0, nonAscii = 0;
    for (const auto& [id, track] : tracks) {
        // Each record is stored under its own Track ID in decimal, as in "12" for 12. A mismatch
        // ends the test here, because the ID set built next is compared with the master list at
        // the end.
        ASSERT_EQ(std::to_string(track.find("Track ID")->asInteger()), id);
        ids.insert(track.find("Track ID")->asInteger());
        keys += track.asDict().size();
        // The bool counts as 0 or 1, so each total is the number of tracks that have the key at
        // all, whatever its value.
        compilations += has(track, "Compilation");
        disabled += has(track, "Disabled");
        video += has(track, "Has Video");
        podcasts += has(track, "Podcast");
        const std::string type = track.find("Track Type")->asString();
        streams += type == "URL";
        remote += type == "Remote";
        const std::string& name = track.find("Name")->asString();
        // In UTF-8 each byte of a character beyond ASCII has its top bit set, so one such byte
        // marks the name.
        nonAscii += std::any_of(name.begin(), name.end(), [](char c) { return c & 0x80; });
        if (type == "File") {
            const std::string& location = track.find("Location")->asString();
            EXPECT_EQ(location.rfind("file://", 0), 0u) << location;
            // A space or one of these two bytes of UTF-8 text in the Location would mean that it
            // was not percent-encoded: é, for one, is C3 A9 and has to appear as %C3%A9.
            EXPECT_EQ(location.find_first_of(" \x80\xC3"), std::string::npos) << location;
            const int64_t count = track.find("Track Count")->asInteger();
            EXPECT_TRUE(count >= 8 && count <= 16) << count;
        }
    }
    // The average number of keys per track, in whole numbers: 600 tracks with 15000 keys give 25.
    EXPECT_GE(keys / tracks.size(), 20u);
    EXPECT_LE(keys / tracks.size(), 34u);
    // Each special kind must turn up at least once among the 600 tracks, or tests on generated
    // libraries would not meet it.
    for (size_t count : {compilations, disabled, video, podcasts, streams, remote, nonAscii})
        EXPECT_GT(count, 0u);

    size_t items = 0, smart = 0, folders = 0, distinguished = 0, withoutItems = 0;
    for (const VLPlistValue& list : playlists) {
        const VLPlistValue* listItems = list.find("Playlist Items");
        // A playlist may lack "Playlist Items" altogether. Such a list adds nothing to the item
        // total and is counted apart, as at least one is expected below.
        withoutItems += listItems == nullptr;
        items += listItems ? listItems->asArray().size() : 0;
        // The key alone is not enough here: only a value of the data type makes the list count as
        // smart.
        smart +=
            list.find("Smart Info") && list.find("Smart Info")->type() == VLPlistValue::Type::Data;
        folders += has(list, "Folder");
        distinguished += has(list, "Distinguished Kind");
    }
    // The total takes in all lists, the master list with its 600 tracks included.
    EXPECT_EQ(items, shape.playlistItems);
    EXPECT_GE(smart, 3u);
    EXPECT_GE(folders, 1u);
    EXPECT_GE(distinguished, 5u);
    EXPECT_GE(withoutItems, 1u);

    // The master list comes first, is hidden and holds every track once, in order.
    const VLPlistValue& master = playlists.front();
    EXPECT_EQ(*master.find("Master"), VLPlistValue::boolean(true));
    EXPECT_EQ(*master.find("Visible"), VLPlistValue::boolean(false));
    // The IDs from the master list are gathered the same way as those from the track records, so a
    // track missing on either side makes the two sets differ.
    std::set<int64_t> masterIds;
    for (const VLPlistValue& item : master.find("Playlist Items")->asArray())
        masterIds.insert(item.find("Track ID")->asInteger());
    EXPECT_EQ(masterIds, ids);
}
