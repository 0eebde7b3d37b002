// Real library files written by the media player, read through every path of the reader.
#include "VLPlistTestSupport.h"
#include "plist/VLPlistError.h"
#include "plist/VLPlistHandler.h"
#include "plist/VLPlistParser.h"
#include "plist/VLPlistReader.h"
#include "plist/VLPlistTreeBuilder.h"
#include "plist/VLPlistWriter.h"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace
{

// The counts stay as text because the tests compare them with std::to_string results, and so the
// dash needs no special number. Only the size is converted, for the comparison with the bytes
// read.
struct Sample {
    std::string file;
    size_t size;
    std::string tracks, playlists, trackIdOccurrences; // "–" where the file has none
};

// The rows of the table in SOURCES.md beside the files.
std::vector<Sample> samplesListed(const std::string& folder)
{
    // If the table can't be opened, the loop below never runs and the result is empty. The
    // caller's minimum of nine samples turns that into a failure.
    std::ifstream in(folder + "/SOURCES.md");
    std::vector<Sample> samples;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream row(line);
        std::string cell;
        // A closing '|' adds no cell, since getline finds nothing after it. "| a.xml | x | 10 | 3
        // | 2 | 6 |" gives seven cells: an empty one, then "a.xml" to "6", which is just enough to
        // pass the check below.
        while (std::getline(row, cell, '|')) {
            const size_t first = cell.find_first_not_of(' ');
            const size_t last = cell.find_last_not_of(' ');
            // A blank cell has no first non-space, and substr would throw on npos, so it becomes
            // "" here.
            cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
        }
        // cells[0] is the text before the first '|'.
        if (cells.size() < 7 || cells[1].size() < 5 ||
            cells[1].compare(cells[1].size() - 4, 4, ".xml") != 0)
            continue;
        // cells[2] is not used. std::stoul throws when cells[3] doesn't start with a number, so a
        // bad size in an .xml row ends the test instead of dropping the row.
        samples.push_back({cells[1], std::stoul(cells[3]), cells[4], cells[5], cells[6]});
    }
    return samples;
}

// Counts the key at any depth, because a handler call carries no position. The total therefore
// covers every occurrence in the file, not just one for each entry of "Tracks".
class TrackIdCounter : public VLPlistHandler
{
public:
    size_t count = 0;
    void key(std::string_view key) override { count += key == "Track ID"; }
};

// Builds the tree by driving the parser directly, which lets the test choose the buffer size. The
// descriptor is opened here and closed here, after success and after an error.
VLPlistValue readThroughTinyBuffer(const std::string& path, size_t bufferSize)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    VLPlistTreeBuilder builder;
    try {
        // The parser is a temporary, so it is gone before the descriptor is closed on either path.
        VLPlistParser(fd, builder, bufferSize).parse();
    } catch (...) {
        ::close(fd);
        // The error goes on to the caller, which checks its line and text. The builder's result is
        // taken only after a complete parse.
        throw;
    }
    ::close(fd);
    return builder.takeResult();
}

// Returns a reference into root, so root must outlive it and must hold "Tracks". An unknown id is
// recorded as a failure and gives the static empty value, because a reference has to refer to
// something.
const VLPlistValue& trackWithId(const VLPlistValue& root, const std::string& id)
{
    const VLPlistValue* track = root.find("Tracks")->find(id);
    EXPECT_NE(track, nullptr) << id;
    static const VLPlistValue none;
    return track ? *track : none;
}

class VLPlistSamplesTests : public testing::Test
{
protected:
    // A skip in SetUp keeps the test body from running, so the tests can use path() without
    // checking the folder again.
    void SetUp() override
    {
        mFolder = VLLibrarySamplesFolder();
        if (mFolder.empty())
            GTEST_SKIP() << "no library samples (VL_SHARED_DIR/library-samples)";
    }
    std::string path(const std::string& file) const { return mFolder + "/" + file; }

    std::string mFolder;
};

} // namespace

// Reads each listed file as a tree and as a stream and compares both with the table. The tree from
// readFile then serves as the reference for the other ways of reading.
TEST_F(VLPlistSamplesTests, everyWellFormedSampleReadsWithTheCountsItsSourceGives)
{
    const std::vector<Sample> samples = samplesListed(mFolder);
    // Without a minimum, a missing or unreadable table would let the loop pass with nothing
    // tested.
    ASSERT_GE(samples.size(), 9u);
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.file);
        if (sample.tracks == "–")
            continue; // the malformed one
        const std::string bytes = VLReadWholeFile(path(sample.file));
        // A copy of the sample whose line ends were converted would show up here, before the
        // counts are compared.
        EXPECT_EQ(bytes.size(), sample.size);

        const VLPlistValue root = VLPlistReader::readFile(path(sample.file));
        ASSERT_EQ(root.type(), VLPlistValue::Type::Dict);
        const VLPlistValue* tracks = root.find("Tracks");
        const VLPlistValue* playlists = root.find("Playlists");
        ASSERT_NE(tracks, nullptr);
        EXPECT_EQ(std::to_string(tracks->asDict().size()), sample.tracks);
        // A library without "Playlists" counts as 0, so its row in the table has to say 0 and not
        // the dash, which would skip the file.
        EXPECT_EQ(std::to_string(playlists ? playlists->asArray().size() : 0), sample.playlists);

        TrackIdCounter counter;
        VLPlistReader::streamFile(path(sample.file), counter);
        EXPECT_EQ(std::to_string(counter.count), sample.trackIdOccurrences);

        // The same tree from memory, from a buffer far smaller than any piece of the file (so
        // that every piece straddles a refill), and back through the writer.
        EXPECT_EQ(VLPlistReader::readString(bytes), root);
        EXPECT_EQ(readThroughTinyBuffer(path(sample.file), 7), root);
        // Only the trees are compared, so the writer may lay the text out differently from the
        // sample.
        EXPECT_EQ(VLPlistReader::readString(VLPlistWriter::write(root)), root);
    }
}

// The reported line must not depend on where the bytes come from or on how often the buffer is
// refilled, so all three reads have to give the same message.
TEST_F(VLPlistSamplesTests, theMalformedSampleFailsOnLine655WhicheverWayItIsRead)
{
    const std::string file = path("malformed/handtruncated-itunes11-mismatched-tag.xml");
    const std::string expected = "line 655: mismatched closing tag </array>, expected </dict>";
    // Takes any callable. A read that returns normally is a failure, and an exception of another
    // type is not caught here, so it fails the test too.
    auto expectFailure = [&](auto&& read) {
        try {
            read();
            ADD_FAILURE() << "read without an error";
        } catch (const VLPlistError& error) {
            EXPECT_EQ(error.line(), 655);
            EXPECT_EQ(std::string(error.what()), expected);
        }
    };
    expectFailure([&] { VLPlistReader::readFile(file); });
    expectFailure([&] { VLPlistReader::readString(VLReadWholeFile(file)); });
    // Five bytes can't hold the eight of </array>, so the tag named in the message has to be put
    // together across refills.
    expectFailure([&] { readThroughTinyBuffer(file, 5); });
}

TEST_F(VLPlistSamplesTests, valuesReadExactlyAsTheFilesWriteThem)
{
    const VLPlistValue pytunes = VLPlistReader::readFile(path("libpytunes-test-library.xml"));
    // <true /> with a space, an integer beyond 2^32.
    EXPECT_EQ(*pytunes.find("Show Content Ratings"), VLPlistValue::boolean(true));
    // Cut to 32 bits, this size would read as 2540252815.
    EXPECT_EQ(trackWithId(pytunes, "71366").find("Size")->asInteger(), 6835220111);
    // A string wrapped over lines inside <string> keeps its newlines and tabs.
    bool wrappedFound = false;
    // The track is found by the start of its composer, not by id. wrappedFound makes the test fail
    // if no track matches and the comparison never runs.
    for (const auto& [id, track] : pytunes.find("Tracks")->asDict()) {
        const VLPlistValue* composer = track.find("Composer");
        if (composer && composer->asString().rfind("Astor Campbell", 0) == 0) {
            EXPECT_EQ(
                composer->asString(),
                "Astor Campbell, Delroy \"Chris\" Cooper, Donovan Jackson,\n\t\t\t\t\t"
                "Dorothy Fields, Earl Chinna Smith, Felix Howard, Gordon Williams,\n\t\t\t\t\t"
                "James Moody, Jimmy McHugh, Matt Rowe, Salaam Remi & Stefan\n\t\t\t\t\t"
                "Skarbek");
            wrappedFound = true;
        }
    }
    EXPECT_TRUE(wrappedFound);
    // CRLF line ends leave no CR in any value.
    const VLPlistValue windows =
        VLPlistReader::readFile(path("cervantes-windows-itunes10-small.xml"));
    EXPECT_EQ(trackWithId(windows, "164").find("Name")->asString(), "Kalimba");
    // Looks at the strings directly inside each track; the keys are not checked.
    for (const auto& [id, track] : windows.find("Tracks")->asDict()) {
        for (const auto& [key, value] : track.asDict()) {
            if (value.type() == VLPlistValue::Type::String) {
                EXPECT_EQ(value.asString().find('\r'), std::string::npos) << key;
            }
        }
    }

    // Non-ASCII text and the &#38; character reference.
    const VLPlistValue unicode =
        VLPlistReader::readFile(path("scholnicks-itunes11-unicode-smart.xml"));
    EXPECT_EQ(trackWithId(unicode, "164").find("Name")->asString(), "Cloudy Now – Encore");
    // Base64 over three indented lines: 152 digits with padding give 112 bytes.
    const VLPlistValue* smartInfo = nullptr;
    // Keeps the first "Smart Info" found, since find gives null for a playlist without one. The
    // pointer leads into unicode, which lives to the end of the test.
    for (const VLPlistValue& playlist : unicode.find("Playlists")->asArray()) {
        if (!smartInfo)
            smartInfo = playlist.find("Smart Info");
    }
    ASSERT_NE(smartInfo, nullptr);
    // The digits form 38 groups of four, or 114 bytes, less two for the padding. This must hold
    // before the next check takes the first 12 bytes.
    ASSERT_EQ(smartInfo->asData().size(), 112u);
    EXPECT_EQ(std::vector<uint8_t>(smartInfo->asData().begin(), smartInfo->asData().begin() + 12),
              (std::vector<uint8_t>{1, 1, 0, 3, 0, 0, 0, 2, 0, 0, 0, 0x19}));
    const VLPlistValue py4e =
        VLPlistReader::readFile(path("py4e-csev-itunes12.3-404tracks-podcasts-urls.xml"));
    EXPECT_NE(trackWithId(py4e, "371").find("Composer")->asString().find("Kruspe-Bernstein & Till"),
              std::string::npos);

    // A library without "Playlists", and one with an empty "Tracks".
    const VLPlistValue remote =
        VLPlistReader::readFile(path("ituneslocationfinder-applemusic-remote-noplaylists.xml"));
    // A missing key gives null, while the empty "Tracks" below is found and holds a dict without
    // entries.
    EXPECT_EQ(remote.find("Playlists"), nullptr);
    const VLPlistValue empty =
        VLPlistReader::readFile(path("german-locale-itunes11-empty-library.xml"));
    EXPECT_TRUE(empty.find("Tracks")->asDict().empty());
}
