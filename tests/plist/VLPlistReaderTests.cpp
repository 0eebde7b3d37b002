// The reader on small documents: every form real files use, and every form it must refuse.
#include "plist/VLPlistError.h"
#include "plist/VLPlistLimits.h"
#include "plist/VLPlistReader.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

using V = VLPlistValue;

const char* const kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

std::string plist(const std::string& body)
{
    return kHeader + std::string("<plist version=\"1.0\">\n") + body + "\n</plist>\n";
}

std::string nested(size_t depth)
{
    std::string xml;
    for (size_t i = 0; i < depth; ++i)
        xml += "<array>";
    for (size_t i = 0; i < depth; ++i)
        xml += "</array>";
    return plist(xml);
}

// `name` describes the case and is shown only when it fails.
struct Accepted {
    const char* name;
    std::string xml;
    VLPlistValue expected;
};

// `line` counts from 1 over the whole document, the header included.
struct Refused {
    const char* name;
    std::string xml;
    int line;
    const char* message; // a part of what()
};

} // namespace

TEST(VLPlistReaderTests, readsEveryFormLibraryFilesUse)
{
    // Some results need a word. Both CRLF and a lone CR become a single newline, so the first
    // string has three lines. Text around a comment is joined, "ab" and "d" giving "abd". 0x1F is
    // 31. A real too large for a double, 1e999, becomes infinity and is no error. The last second
    // of 1969 is -1, and a date without a time means midnight, here in 2040 and so beyond what
    // signed 32-bit seconds can hold. In CDATA, &amp; stays as written.
    const std::vector<Accepted> cases = {
        {"byte-order mark and CRLF line ends",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<plist version=\"1.0\">\r\n"
         "<dict>\r\n\t<key>A</key><string>one\r\ntwo\rthree</string>\r\n</dict>\r\n</plist>\r\n",
         V::dict({{"A", V::string("one\ntwo\nthree")}})},
        {"comments anywhere, also inside text",
         "<!-- before -->" +
             plist("<!--x--><dict><!-- a\n-- b --><key>K</key><!--c-->"
                   "<string>ab<!-- <c> -->d</string></dict><!--y-->") +
             "<!-- after -->\n",
         V::dict({{"K", V::string("abd")}})},
        {"predefined entities and character references",
         plist("<string>&lt;&gt;&amp;&quot;&apos;&#38;&#x26;&#233;&#x1F600;</string>"),
         V::string("<>&\"'&&\xC3\xA9\xF0\x9F\x98\x80")},
        {"base64 over several indented lines",
         plist("<data>\n\t\t\tAQID\n\t\t\tBAU=\n\t\t\t</data>"), V::data({1, 2, 3, 4, 5})},
        {"booleans in every spelling",
         plist("<array><true /><false/><true></true><false>\n</false></array>"),
         V::array({V::boolean(true), V::boolean(false), V::boolean(true), V::boolean(false)})},
        {"empty containers",
         plist("<array><dict/><dict>\n\t</dict><array/><array></array><string/><data></data></"
               "array>"),
         V::array({V::dict(), V::dict(), V::array(), V::array(), V::string(""), V::data({})})},
        {"integers beyond 32 bits, with spaces and in hex",
         plist("<array><integer>6835220111</integer><integer> -9223372036854775808 </integer>"
               "<integer>9223372036854775807</integer><integer>+7</integer><integer>0x1F</"
               "integer></array>"),
         V::array({V::integer(6835220111), V::integer(INT64_MIN), V::integer(INT64_MAX),
                   V::integer(7), V::integer(31)})},
        {"reals",
         plist(
             "<array><real>1.5</real><real>-0.25</real><real>1e3</real><real>1e999</real></array>"),
         V::array({V::real(1.5), V::real(-0.25), V::real(1000), V::real(INFINITY)})},
        {"dates, before 1970 too",
         plist("<array><date>2004-08-24T07:00:00Z</date><date>1969-12-31T23:59:59Z</date>"
               "<date>2040-02-06Z</date></array>"),
         V::array({V::date(1093330800), V::date(-1), V::date(2212099200)})},
        {"a string wrapped inside <string> keeps its newlines and tabs",
         plist("<string>Astor Campbell,\n\t\t\t\t\tDorothy Fields</string>"),
         V::string("Astor Campbell,\n\t\t\t\t\tDorothy Fields")},
        {"CDATA in text", plist("<string>a<![CDATA[<b>&amp;</b>]]>z</string>"),
         V::string("a<b>&amp;</b>z")},
        {"a root value without <plist>", "<dict><key>a</key><integer>1</integer></dict>",
         V::dict({{"a", V::integer(1)}})},
        {"a SYSTEM DOCTYPE is skipped, never fetched",
         "<!DOCTYPE plist SYSTEM \"file:///etc/passwd\">\n<plist><string>x</string></plist>",
         V::string("x")},
        {"a repeated key keeps its first place and its last value",
         plist("<dict><key>a</key><integer>1</integer><key>b</key><integer>2</integer>"
               "<key>a</key><integer>3</integer></dict>"),
         V::dict({{"a", V::integer(3)}, {"b", V::integer(2)}})},
        {"keys and strings that are empty",
         plist("<dict><key></key><string></string><key/><string>x</string></dict>"),
         V::dict({{"", V::string("x")}})},
        {"processing instructions and attributes",
         "<?xml version='1.0'?><?app hint?><plist version='1.0' "
         "extra=\"a>b\"><string>x</string></plist>",
         V::string("x")},
        {"nesting up to the limit", nested(kVLPlistMaxDepth),
         [] {
             // Builds the value nested() describes: one empty array, then wrapped once less than
             // the limit. With a limit of 512 the loop runs 511 times and gives 512 levels, the
             // deepest that is still accepted.
             V value = V::array();
             for (size_t i = 1; i < kVLPlistMaxDepth; ++i)
                 value = V::array({value});
             return value;
         }()},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.name);
        // An error is turned into a failure of this one case, so the cases after it still run. The
        // trace above adds the case's name to each message.
        try {
            EXPECT_EQ(VLPlistReader::readString(c.xml), c.expected);
        } catch (const VLPlistError& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

TEST(VLPlistReaderTests, notANumberReadsAsNotANumber)
{
    // Kept out of the table because NaN is not equal even to itself, so comparing with an expected
    // value could not succeed.
    EXPECT_TRUE(std::isnan(VLPlistReader::readString(plist("<real>nan</real>")).asReal()));
}

TEST(VLPlistReaderTests, refusesUnsafeAndMalformedInputNamingTheLine)
{
    // One byte over the limit, the shortest value that has to be refused.
    const std::string overlong(kVLPlistMaxValueBytes + 1, 'x');
    const std::vector<Refused> cases = {
        {"an internal DTD subset",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [\n<!ENTITY boom \"boom\">\n]>\n<plist/>", 2,
         "refused: DOCTYPE with an internal subset"},
        {"an entity declaration", "<!ENTITY x SYSTEM \"file:///etc/passwd\">\n<plist/>", 1,
         "refused: <!ENTITY declaration"},
        {"an entity that is not predefined",
         plist("<dict>\n<key>a</key><string>&xxe;</string></dict>"), 5,
         "refused: unknown entity &xxe;"},
        {"an HTML entity", plist("<string>a&nbsp;b</string>"), 4, "unknown entity &nbsp;"},
        {"nesting beyond the limit", nested(kVLPlistMaxDepth + 1), 4, "nested deeper than 512"},
        {"a value beyond the size limit", plist("<string>" + overlong + "</string>"), 4,
         "longer than"},
        {"end of file inside a string",
         std::string(kHeader) + "<plist version=\"1.0\">\n<dict>\n<key>a</key><string>abc", 5,
         "unexpected end of file inside <string>"},
        {"end of file inside a dict",
         std::string(kHeader) + "<plist>\n<dict>\n<key>a</key><true/>\n", 6,
         "unexpected end of file inside <dict>"},
        {"end of file inside a tag", std::string(kHeader) + "<plist>\n<dict>\n<ke", 5,
         "unexpected end of file inside a tag"},
        {"end of file inside a comment", std::string(kHeader) + "<plist>\n<!-- never closed\n", 4,
         "comment without its end"},
        {"a mismatched closing tag", plist("<array>\n<dict>\n</array>"), 6,
         "mismatched closing tag </array>, expected </dict>"},
        {"a key without a value", plist("<dict>\n<key>a</key>\n</dict>"), 6,
         "<key> without a value before </dict>"},
        {"a value without a key", plist("<dict>\n<string>x</string></dict>"), 5,
         "<string> where a <key> was expected in <dict>"},
        {"two keys in a row", plist("<dict><key>a</key><key>b</key></dict>"), 4,
         "<key> where the value of the previous <key> was expected"},
        {"a key in an array", plist("<array><key>a</key></array>"), 4, "<key> outside a <dict>"},
        {"an invalid integer", plist("<dict>\n<key>a</key>\n<integer>12a</integer></dict>"), 6,
         "invalid <integer> 12a"},
        {"an integer beyond 64 bits", plist("<integer>9223372036854775808</integer>"), 4,
         "invalid <integer>"},
        {"an invalid date", plist("<date>2004-13-01T00:00:00Z</date>"), 4, "invalid <date>"},
        {"invalid base64", plist("<data>AQ*D</data>"), 4, "invalid base64 in <data>"},
        {"a boolean with content", plist("<true>yes</true>"), 4, "<true> with content"},
        {"invalid UTF-8", plist("<string>a\xC3\x28</string>"), 4, "invalid UTF-8"},
        {"a NUL character",
         plist(std::string("<string>a\0b&amp;</string>", sizeof "<string>a\0b&amp;</string>" - 1)),
         4, "NUL character"},
        {"a bare ampersand", plist("<string>fish & chips</string>"), 4,
         "'&' that does not start an entity reference"},
        {"an unknown element", plist("<dict>\n<key>a</key><foo/></dict>"), 5,
         "unknown element <foo>"},
        {"an element inside a string", plist("<string>a<b>c</b></string>"), 4,
         "unexpected element inside <string>"},
        {"text between elements", plist("<dict>\nhello</dict>"), 5, "unexpected text \"hello"},
        {"two values in <plist>", plist("<string>a</string>\n<string>b</string>"), 5,
         "more than one value in <plist>"},
        {"content after the end", plist("<string>a</string>") + "<string>b</string>", 6,
         "content after the end of the property list"},
        {"an empty <plist>", std::string(kHeader) + "<plist>\n</plist>", 4, "empty <plist>"},
        {"an empty document", "", 1, "no property list in the file"},
        {"only whitespace", "\n\n  \n", 4, "no property list in the file"},
        {"UTF-16", "\xFF\xFE<\0?\0", 1, "UTF-16"},
        {"another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist/>", 1,
         "unsupported encoding \"ISO-8859-1\""},
        {"a DOCTYPE inside the document", plist("<array>\n<!DOCTYPE x></array>"), 5,
         "DOCTYPE after the start"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            VLPlistReader::readString(c.xml);
            // Reached only when the reader accepted the document. The failure does not end the
            // loop, so the other cases are still checked.
            ADD_FAILURE() << "read without an error";
        } catch (const VLPlistError& error) {
            const std::string message = error.what();
            EXPECT_EQ(error.line(), c.line) << message;
            EXPECT_EQ(message.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << message;
            // Only a part of the message is compared, so the wording around it may change without
            // touching the table.
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

TEST(VLPlistReaderTests, aFileThatCannotBeReadIsAnErrorWithoutALine)
{
    try {
        VLPlistReader::readFile("/nonexistent/library.xml");
        ADD_FAILURE();
    } catch (const VLPlistError& error) {
        // Lines count from 1, so 0 stands for an error that belongs to no line; the message names
        // the path instead.
        EXPECT_EQ(error.line(), 0);
        EXPECT_NE(std::string(error.what()).find("/nonexistent/library.xml"), std::string::npos);
    }
    // A folder exists, but it cannot be read as a file, and this has to end in the same kind of
    // error as a missing one.
    EXPECT_THROW(VLPlistReader::readFile("/"), VLPlistError);
}
