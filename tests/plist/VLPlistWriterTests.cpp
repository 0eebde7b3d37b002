/*
 * Builds values in memory and checks what the writer makes of them: the exact text for one
 * library-like value, and equality after reading back for a wide range of others. Values that
 * can't be written must throw, and a second write to the same path must leave only the new
 * content.
 */
#include "VLPlistTestSupport.h"
#include "plist/VLPlistReader.h"
#include "plist/VLPlistWriter.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

using V = VLPlistValue;

} // namespace

TEST(VLPlistWriterTests, writesThePlayersOwnLayout)
{
    // The entries are expected in the order given here, not sorted: "Empty" comes after "Tracks"
    // in the text below.
    const V value = V::dict({
        {"Major Version", V::integer(1)},
        {"Show Content Ratings", V::boolean(true)},
        {"Tracks", V::dict({{"164", V::dict({{"Name", V::string("Tom & Jerry <live>")}})}})},
        {"Empty", V::dict()},
        {"Playlists", V::array({V::dict({{"Smart Info", V::data(std::vector<uint8_t>(60, 0))},
                                         {"Items", V::array()}})})},
    });
    // Simple values share the line of their key, while dicts, arrays and data start on a new one.
    // Empty containers keep separate opening and closing tags. The 60 bytes make 80 Base64 digits,
    // split into lines of 72 and 8.
    EXPECT_EQ(VLPlistWriter::write(value),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n"
              "<dict>\n"
              "\t<key>Major Version</key><integer>1</integer>\n"
              "\t<key>Show Content Ratings</key><true/>\n"
              "\t<key>Tracks</key>\n"
              "\t<dict>\n"
              "\t\t<key>164</key>\n"
              "\t\t<dict>\n"
              "\t\t\t<key>Name</key><string>Tom &#38; Jerry &#60;live&#62;</string>\n"
              "\t\t</dict>\n"
              "\t</dict>\n"
              "\t<key>Empty</key>\n"
              "\t<dict>\n"
              "\t</dict>\n"
              "\t<key>Playlists</key>\n"
              "\t<array>\n"
              "\t\t<dict>\n"
              "\t\t\t<key>Smart Info</key>\n"
              "\t\t\t<data>\n"
              "\t\t\tAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\n"
              "\t\t\tAAAAAAAA\n"
              "\t\t\t</data>\n"
              "\t\t\t<key>Items</key>\n"
              "\t\t\t<array>\n"
              "\t\t\t</array>\n"
              "\t\t</dict>\n"
              "\t</array>\n"
              "</dict>\n"
              "</plist>\n");
}

TEST(VLPlistWriterTests, everyValueReadsBackAsWritten)
{
    V::Array data;
    // Sizes 0 to 5 cover each kind of Base64 padding. A full line holds 54 bytes, so 53, 54 and 55
    // fall around the line break, and 200 bytes need four lines.
    for (size_t size : {0u, 1u, 2u, 3u, 4u, 5u, 53u, 54u, 55u, 200u}) {
        std::vector<uint8_t> bytes(size);
        // The pattern starts 11, 48, 85 and doesn't repeat within 256 bytes, so a lost or swapped
        // byte shows.
        for (size_t i = 0; i < size; ++i)
            bytes[i] = uint8_t(i * 37 + 11);
        data.push_back(V::data(bytes));
    }
    // The values sit at the edges of their types. The last two dates are the final second of year
    // 9999 and the first of year 0. The text holds a carriage return, which must survive although
    // XML readers turn a raw CRLF into a single newline.
    const V value = V::dict({
        {"text", V::string("a & b < c > d \" ' \r\n\t é – 夜 😀")},
        {"", V::string("")},
        {"integers", V::array({V::integer(0), V::integer(INT64_MIN), V::integer(INT64_MAX)})},
        {"reals", V::array({V::real(0.1), V::real(-1e300), V::real(5e-324), V::real(INFINITY),
                            V::real(-INFINITY), V::real(-0.0)})},
        {"dates",
         V::array({V::date(0), V::date(-1), V::date(253402300799), V::date(-62167219200)})},
        {"booleans", V::array({V::boolean(true), V::boolean(false)})},
        {"data", V::array(data)},
        {"nested", V::array({V::array({V::dict(), V::array()}), V::dict({{"k", V::array()}})})},
    });
    EXPECT_EQ(VLPlistReader::readString(VLPlistWriter::write(value)), value);
    // NaN is not equal to itself, so it can't be part of the comparison above.
    EXPECT_TRUE(std::isnan(VLPlistReader::readString(VLPlistWriter::write(V::real(NAN))).asReal()));
    // Any root type.
    EXPECT_EQ(VLPlistReader::readString(VLPlistWriter::write(V::string("x"))), V::string("x"));
}

TEST(VLPlistWriterTests, refusesValuesTheFormatCannotHold)
{
    // The byte C3 opens a two-byte UTF-8 sequence, but 28 can't continue one.
    EXPECT_THROW(VLPlistWriter::write(V::string("bad \xC3\x28 utf-8")), std::invalid_argument);
    // The length is given because a plain literal would end at the NUL and leave the valid key
    // "n".
    EXPECT_THROW(VLPlistWriter::write(V::dict({{std::string("n\0l", 3), V::integer(1)}})),
                 std::invalid_argument);
    // One second after the latest date written above, this is the start of year 10000, which no
    // longer fits a four-digit year.
    EXPECT_THROW(VLPlistWriter::write(V::date(253402300800)), std::invalid_argument);
}

TEST(VLPlistWriterTests, writeFileReplacesTheFileWhole)
{
    VLTemporaryFolder folder;
    const std::string path = folder.file("com.apple.iApps.plist");
    const V first = V::dict({{"iTunesRecentDatabases", V::array({V::string("file:///a.xml")})}});
    const V second = V::dict({{"iTunesRecentDatabases", V::array({V::string("file:///b.xml")})}});
    VLPlistWriter::writeFile(path, first);
    EXPECT_EQ(VLPlistReader::readFile(path), first);
    // The second value goes to the same path. Text left over from the first, or appended to it,
    // would make the read below fail or differ.
    VLPlistWriter::writeFile(path, second);
    EXPECT_EQ(VLPlistReader::readFile(path), second);
}
