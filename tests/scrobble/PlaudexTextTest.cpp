/*
 * Checks the parts that work without a server or a session: text escaping and parsing, token and
 * URL building, the rule for when a play counts, and the queue file. Several tests walk a table of
 * inputs and expected results. The qualifying table builds its times with at(), from the same
 * start second as the manual clock. The queue-file test works in a real temporary directory, where
 * it saves, loads and then damages one file, so its steps depend on their order.
 */
#include "PlaudexText.h"

#include "LFURLAdditions.h"
#include "PlaudexQualifyingRule.h"
#include "PlaudexQueueFile.h"
#include "PlaudexRequests.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(PlaudexText, EscapesForQueryValues)
{
    // Escaping works on UTF-8 bytes, so one "ö" gives two escapes, %C3%B6. Characters that would
    // be misread inside a query value (& = + %) are escaped, while / and : stay.
    const std::pair<std::string, std::string> cases[] = {
        {"AC/DC & Friends", "AC/DC%20%26%20Friends"},
        {"1+1=2?", "1%2B1%3D2%3F"},
        {"Motörhead", "Mot%C3%B6rhead"},
        {"Sigur Rós – Ágætis byrjun", "Sigur%20R%C3%B3s%20%E2%80%93%20%C3%81g%C3%A6tis%20byrjun"},
        {"100% #1\n", "100%25%20%231%0A"},
        {"azAZ09!$'()*,-./:;@_~", "azAZ09!$'()*,-./:;@_~"},
        {"\"<>[]\\^`{|}", "%22%3C%3E%5B%5D%5C%5E%60%7B%7C%7D"},
        {"", ""},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(urlReadyString(text), escaped) << text;
}

TEST(PlaudexText, HandshakeTokenIsMd5OfPasswordDigestAndTime)
{
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("password"), "5f933566e6a228758725650790720349");
    EXPECT_EQ(authenticationToken("secret pass", 1204380309), "efda4fef0a55d86a52bf2578863a188b");
    // Five seconds later the same password gives another token, so a token belongs to the time
    // sent with it.
    EXPECT_EQ(authenticationToken("secret pass", 1204380314), "503b510b00e004dec95fcc5bc50e8a0c");
}

TEST(PlaudexText, ReadsTrackValues)
{
    struct Case {
        PlaudexValue value;
        std::int64_t integer;
        double floating;
        std::string text;
    };
    // Text is read from its leading number: "  42.5 seconds" gives 42 and 42.5, and text without
    // one gives 0. Integers are cut, not rounded (30.9 gives 30), and a whole double prints
    // without a decimal point.
    const Case cases[] = {
        {std::int64_t{300}, 300, 300.0, "300"},
        {30.9, 30, 30.9, "30.9"},
        {3.0, 3, 3.0, "3"},
        {std::string("245"), 245, 245.0, "245"},
        {std::string("  42.5 seconds"), 42, 42.5, "  42.5 seconds"},
        {std::string("-7"), -7, -7.0, "-7"},
        {std::string("long"), 0, 0.0, "long"},
        {std::string(""), 0, 0.0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(integerValue(c.value), c.integer) << c.text;
        EXPECT_DOUBLE_EQ(doubleValue(c.value), c.floating) << c.text;
        EXPECT_EQ(textForm(c.value), c.text);
    }
}

TEST(PlaudexText, ChecksUTF8)
{
    // The rejected rows are, in turn, bytes that never occur in UTF-8, a lead byte with no
    // continuation, an overlong "/", a surrogate (U+D800) and U+110000, one past the last code
    // point.
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"OK\n", true},
        {"Mot\xc3\xb6rhead", true},
        {"\xf0\x9f\x8e\xb5", true},
        {"\xff\xfe", false},
        {"\xc3", false},
        {"\xc0\xaf", false},
        {"\xed\xa0\x80", false},
        {"\xf4\x90\x80\x80", false},
    };
    for (const auto& [bytes, valid] : cases)
        EXPECT_EQ(isValidUTF8(bytes), valid) << bytes;
}

TEST(PlaudexText, SplitsRepliesAtLineFeeds)
{
    EXPECT_EQ(splitLines("OK\nid\n"), (std::vector<std::string>{"OK", "id", ""}));
    EXPECT_EQ(splitLines(""), (std::vector<std::string>{""}));
    // Only the line feed splits, so a carriage return stays and "OK\r" does not equal "OK".
    EXPECT_EQ(splitLines("OK\r\n"), (std::vector<std::string>{"OK\r", ""}));
}

TEST(PlaudexText, ReplacesOnlyTheSessionField)
{
    EXPECT_EQ(withSessionID("s=old&a[0]=x&s=kept", "new id"), "s=new%20id&a[0]=x&s=kept");
    EXPECT_EQ(withSessionID("s=old", "new"), "s=new");
    EXPECT_EQ(withSessionID("a=x", "new"), "a=x");
}

TEST(PlaudexText, HandshakeURLKeepsItsPathOnAnyBase)
{
    EXPECT_EQ(handshakeURL("http://127.0.0.1:8123/", "vlq", "0.1", "alice", 5, "tok"),
              "http://127.0.0.1:8123/?hs=true&p=1.2&c=vlq&v=0.1&u=alice&t=5&a=tok");
    EXPECT_EQ(handshakeURL("http://post.audioscrobbler.com", "tst", "1.0", "bob", 7, "x"),
              "http://post.audioscrobbler.com/?hs=true&p=1.2&c=tst&v=1.0&u=bob&t=7&a=x");
}

namespace
{

using namespace std::chrono;

PlaudexClock::TimePoint at(double seconds)
{
    return PlaudexClock::TimePoint(
        duration_cast<system_clock::duration>(duration<double>(1204376709.0 + seconds)));
}

} // namespace

TEST(PlaudexQualifyingRule, JudgesPlayedTime)
{
    struct Case {
        const char* what;
        PlaudexValue length;
        std::vector<std::pair<double, std::optional<double>>> pauses;
        double stop;
        std::int64_t played;
        bool qualifies;
    };
    // A track of at least 30 s counts once half its length or 240 s has been played, so 600 s
    // needs 240, not 300. Played time is cut to whole seconds but the length is not: 30.9 needs
    // 15.45, so 15 fails and 16 passes. The pause from 10.5 to 20.0 is cut from 9.5 to 9, and 100
    // - 9 = 91 reaches half of 182; cutting 90.5 at the end would give 90 and fail.
    const Case cases[] = {
        {"29 s never qualifies", std::int64_t{29}, {}, 1000, 1000, false},
        {"30 s after 15 s", std::int64_t{30}, {}, 15, 15, true},
        {"30 s after 14.9 s", std::int64_t{30}, {}, 14.9, 14, false},
        {"600 s after 240 s", std::int64_t{600}, {}, 240, 240, true},
        {"600 s after 239 s", std::int64_t{600}, {}, 239, 239, false},
        {"paused 60-260, stopped 300", std::int64_t{600}, {{60, 260}}, 300, 100, false},
        {"each pause truncated alone", std::int64_t{182}, {{10.5, 20.0}}, 100.0, 91, true},
        {"open pause counts zero", std::int64_t{180}, {{10, std::nullopt}}, 90, 90, true},
        {"length as text", std::string("30"), {}, 15, 15, true},
        {"half of 30.9 is 15.45", 30.9, {}, 15, 15, false},
        {"half of 30.9 reached at 16", 30.9, {}, 16, 16, true},
        {"unreadable length", std::string("n/a"), {}, 500, 500, false},
    };
    for (const auto& c : cases) {
        std::vector<PlaudexPauseRecord> pauses;
        for (const auto& [start, stop] : c.pauses)
            pauses.push_back({at(start), stop ? std::optional(at(*stop)) : std::nullopt});
        EXPECT_EQ(playedSeconds(at(0), pauses, at(c.stop)), c.played) << c.what;
        EXPECT_EQ(trackQualifies(&c.length, at(0), pauses, at(c.stop)), c.qualifies) << c.what;
    }
    EXPECT_FALSE(trackQualifies(nullptr, at(0), {}, at(1000)));
}

TEST(PlaudexQueueFile, KeepsRequestsByteForByte)
{
    const auto directory = std::filesystem::temp_directory_path() / "plaudex-queue-file-test";
    // Leftovers of an earlier run would make the first load return requests.
    std::filesystem::remove_all(directory);
    // Neither directory exists at this point, so save has to create both.
    const auto path = directory / "nested" / "queue";
    PlaudexQueueFile file(path);
    EXPECT_TRUE(file.load().empty());

    std::vector<LFRequest> requests(2);
    requests[0].method = "POST";
    requests[0].url = "http://127.0.0.1:1/submit";
    static constexpr char body[] = "s=a&n[0]=1\n2 \0\xff";
    // The explicit size keeps the zero byte, where a plain C string would end, and drops only the
    // terminator.
    requests[0].body = std::string(body, sizeof body - 1);
    requests[1].method = "POST";
    requests[1].url = "http://example.invalid/s";
    file.save(requests);

    const auto loaded = file.load();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].body, requests[0].body);
    EXPECT_EQ(loaded[0].url, requests[0].url);
    EXPECT_EQ(loaded[1].body, "");
    EXPECT_EQ(loaded[1].kind, LFRequest::Kind::Submission);
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
    struct stat status {
    };
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // A file cut short keeps the requests before the cut.
    const auto size = std::filesystem::file_size(path);
    std::filesystem::resize_file(path, size - 5);
    EXPECT_EQ(file.load().size(), 1u);

    // Opening for output empties the file first, so nothing of the valid format remains.
    std::ofstream(path) << "something else\n";
    EXPECT_TRUE(file.load().empty());
    std::filesystem::remove_all(directory);
}
