// The streaming read: the calls a handler gets, and how it steers the read.
#include "plist/VLPlistError.h"
#include "plist/VLPlistHandler.h"
#include "plist/VLPlistReader.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{

// Writes each call as a short token: { } [ ] k:KEY s:TEXT i:N r:X b:1 d:SECONDS x:BYTES.
class Recorder : public VLPlistHandler
{
public:
    std::string events;
    // Both hooks run inside the handler call, after its token is recorded. They get the Recorder
    // itself so that they can call skipValue or stop at that very point of the read.
    std::function<void(Recorder&, std::string_view)> onKey;
    std::function<void(Recorder&)> onBegin;

    // The comma keeps the order: the bracket is recorded first, then onBegin runs, so a skip made
    // there can't remove the bracket.
    void beginDict() override { add("{"), begin(); }
    void endDict() override { add("}"); }
    void beginArray() override { add("["), begin(); }
    void endArray() override { add("]"); }
    void key(std::string_view key) override
    {
        add("k:" + std::string(key));
        if (onKey)
            onKey(*this, key);
    }
    void string(std::string_view text) override { add("s:" + std::string(text)); }
    void integer(int64_t value) override { add("i:" + std::to_string(value)); }
    // std::to_string writes six decimals, so 0.5 is recorded as "r:0.500000".
    void real(double value) override { add("r:" + std::to_string(value)); }
    void boolean(bool value) override { add(value ? "b:1" : "b:0"); }
    void date(int64_t seconds) override { add("d:" + std::to_string(seconds)); }
    // Only the length is kept; these tests don't compare the bytes.
    void data(std::span<const uint8_t> bytes) override { add("x:" + std::to_string(bytes.size())); }

    using VLPlistHandler::skipValue;
    using VLPlistHandler::stop;

private:
    void add(const std::string& event) { events += events.empty() ? event : " " + event; }
    void begin()
    {
        if (onBegin)
            onBegin(*this);
    }
};

// Holds a date one day after the epoch (86400 seconds), a character reference, and four Base64
// digits without padding, which make three bytes. The tests below cut or alter this text by
// searching for parts of it, so a change here can move those places.
const std::string kLibrary =
    "<plist version=\"1.0\"><dict>"
    "<key>Date</key><date>1970-01-02T00:00:00Z</date>"
    "<key>Tracks</key><dict>"
    "<key>7</key><dict><key>Track ID</key><integer>7</integer>"
    "<key>Name</key><string>A &#38; B</string></dict>"
    "</dict>"
    "<key>Playlists</key><array>"
    "<dict><key>Name</key><string>L</string><key>Smart Info</key><data>AQID</data>"
    "<key>Visible</key><false/><key>Items</key><array><real>0.5</real></array></dict>"
    "</array>"
    "</dict></plist>";

} // namespace

TEST(VLPlistStreamTests, callsArriveInDocumentOrder)
{
    Recorder recorder;
    VLPlistReader::streamString(kLibrary, recorder);
    EXPECT_EQ(
        recorder.events,
        "{ k:Date d:86400 k:Tracks { k:7 { k:Track ID i:7 k:Name s:A & B } } "
        "k:Playlists [ { k:Name s:L k:Smart Info x:3 k:Visible b:0 k:Items [ r:0.500000 ] } ] }");
}

// A skip made in key() covers the whole value, including the begin and end calls of a dict or
// array. The key's own token stays because it was recorded before the skip.
TEST(VLPlistStreamTests, skippingAKeysValueDropsEveryCallForIt)
{
    Recorder recorder;
    recorder.onKey = [](Recorder& r, std::string_view key) {
        if (key == "Tracks" || key == "Smart Info" || key == "Items")
            r.skipValue();
    };
    VLPlistReader::streamString(kLibrary, recorder);
    EXPECT_EQ(recorder.events, "{ k:Date d:86400 k:Tracks k:Playlists [ { k:Name s:L k:Smart Info "
                               "k:Visible b:0 k:Items } ] }");
}

TEST(VLPlistStreamTests, skippingInBeginDropsTheContentsButKeepsTheEnd)
{
    Recorder recorder;
    int depth = 0;
    // depth counts begin calls and never goes down: the root is 1 and "Tracks" is 2. Later
    // containers count from 3, so just one is skipped.
    recorder.onBegin = [&depth](Recorder& r) {
        if (++depth == 2)
            r.skipValue(); // the "Tracks" dict
    };
    VLPlistReader::streamString(kLibrary, recorder);
    // Only the start is compared. The empty "{ }" shows that endDict still arrives when the skip
    // is made in beginDict, unlike a skip made at the key.
    EXPECT_EQ(recorder.events.rfind("{ k:Date d:86400 k:Tracks { } k:Playlists [ {", 0), 0u)
        << recorder.events;
}

TEST(VLPlistStreamTests, skippedPartsAreStillChecked)
{
    std::string broken = kLibrary;
    // The text replaced is 20 characters long, and its first occurrence lies inside "Tracks", the
    // part the handler skips. The mismatched tag must still throw.
    broken.replace(broken.find("<integer>7</integer>"), 20, "<integer>7</string>");
    Recorder recorder;
    recorder.onKey = [](Recorder& r, std::string_view key) {
        if (key == "Tracks")
            r.skipValue();
    };
    EXPECT_THROW(VLPlistReader::streamString(broken, recorder), VLPlistError);
}

TEST(VLPlistStreamTests, stopEndsTheReadWithoutReadingTheRest)
{
    Recorder recorder;
    recorder.onKey = [](Recorder& r, std::string_view key) {
        if (key == "Track ID")
            r.stop();
    };
    // The cut leaves three dicts open, so reading on to the end would meet incomplete input. The
    // stop at "Track ID" comes first, and even the integer after that key is not reported.
    const std::string truncated = kLibrary.substr(0, kLibrary.find("<key>Name"));
    VLPlistReader::streamString(truncated, recorder);
    EXPECT_EQ(recorder.events, "{ k:Date d:86400 k:Tracks { k:7 { k:Track ID");
}

TEST(VLPlistStreamTests, aHandlerCanBeUsedForASecondRead)
{
    Recorder recorder;
    recorder.onKey = [](Recorder& r, std::string_view) { r.stop(); };
    VLPlistReader::streamString(kLibrary, recorder);
    // The recorder only appends, so the first read's tokens have to go. What is under test is that
    // the earlier stop() doesn't end the second read as well.
    recorder.events.clear();
    recorder.onKey = nullptr;
    VLPlistReader::streamString("<plist><array><integer>1</integer></array></plist>", recorder);
    EXPECT_EQ(recorder.events, "[ i:1 ]");
}
