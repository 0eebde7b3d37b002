// The fast scan of library files: for a file in the usual shape it makes exactly the calls of
// the general reader; anything else it leaves to that reader, whose errors the player reports.
#include "VLLibraryGenerator.h"
#include "VLTestHome.h"
#include "player/embedded/VLEmbeddedLibraryFile.h"
#include "player/embedded/VLLibraryScanner.h"
#include "plist/VLPlistError.h"
#include "plist/VLPlistHandler.h"
#include "plist/VLPlistReader.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sstream>

namespace
{

// Every call a reader makes, in order, as one text.
class Recorder : public VLPlistHandler
{
public:
    // Holds the whole run as one text, so comparing two recorders compares kind, value and order
    // of the calls at once.
    std::string calls;

    void beginDict() override { calls += "{"; }
    void endDict() override { calls += "}"; }
    void beginArray() override { calls += "["; }
    void endArray() override { calls += "]"; }
    void key(std::string_view v) override { add("k", v); }
    void string(std::string_view v) override { add("s", v); }
    void integer(int64_t v) override { add("i", std::to_string(v)); }
    // std::to_string prints six decimals: -2.5e1 is recorded as "r10:-25.000000;". Two reals that
    // differ only beyond the sixth decimal therefore compare as equal.
    void real(double v) override { add("r", std::to_string(v)); }
    void boolean(bool v) override { add("b", v ? "1" : "0"); }
    void date(int64_t v) override { add("t", std::to_string(v)); }
    void data(std::span<const uint8_t> v) override
    {
        // The view carries its length, so zero bytes are kept. The base64 text AAEC gives the
        // bytes 0, 1 and 2, recorded after "d3:".
        add("d", std::string_view(reinterpret_cast<const char*>(v.data()), v.size()));
    }

private:
    // Writes kind, length, colon, value and semicolon, as in "k6:Tracks;". The length keeps calls
    // apart when a value itself holds a semicolon or looks like another call, and the kind keeps a
    // key apart from a string of the same text.
    void add(const char* kind, std::string_view value)
    {
        calls += kind;
        calls += std::to_string(value.size());
        calls += ':';
        calls += value;
        calls += ';';
    }
};

// The calls of the general reader, or "error" when it refuses the document.
std::string generalCalls(std::string_view document)
{
    Recorder recorder;
    try {
        VLPlistReader::streamString(document, recorder);
    } catch (const VLPlistError&) {
        // Calls recorded before the throw are dropped. No recorder text can equal "error", since a
        // call starts with a bracket, a brace or a kind letter followed by a digit.
        return "error";
    }
    return recorder.calls;
}

const std::string kHead = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
)";

std::string inPlist(const std::string& body)
{
    return kHead + body + "\n</plist>\n";
}

TEST(VLLibraryScanner, MakesTheGeneralReadersCallsOrLeavesTheFileToIt)
{
    // `scanned` is the answer expected from the scan itself; `what` names the row in a failure
    // message.
    struct Case {
        const char* what;
        std::string document;
        bool scanned;
    };
    // Rows marked true must be accepted and give the same calls as the general reader. Rows marked
    // false only require the scan to decline: they say nothing about what the general reader makes
    // of the document. The line between them is fine: <true /> with a space is accepted, <dict >
    // is not.
    const Case cases[] = {
        {"every value kind",
         inPlist("<dict>\n\t<key>Tracks</key>\n\t<dict>\n\t\t<key>1</key><dict><key>Track "
                 "ID</key><integer>1</integer><key>Size</key><integer>-0x1F</integer>"
                 "<key>Volume</key><real>-2.5e1</real><key>Date Added</key>"
                 "<date>2004-08-24T10:00:00Z</date><key>Artwork</key><data>\n\tAAEC\n\t</data>"
                 "<key>Name</key><string></string><key>Album</key><string/>"
                 "<key>Compilation</key><true/><key>Disabled</key><false/>"
                 "<key>Nested</key><array><dict/><array/><dict><key>a</key><integer>2</integer>"
                 "</dict></array></dict>\n\t</dict>\n</dict>"),
         true},
        {"entities, references and UTF-8",
         inPlist("<dict><key>A &amp; B &lt;&gt;</key><string>&quot;Caf&#233;&quot; &#x1F600; "
                 "&apos;x&apos; Sigur R\xC3\xB3s</string></dict>"),
         true},
        {"no declaration, DOCTYPE or version, line ends of Windows",
         "\xEF\xBB\xBF<plist>\r\n<dict>\r\n\t<key>k</key>\r\n\t<string>v</string>\r\n</dict>"
         "\r\n</plist>\r\n",
         true},
        {"a scalar root", inPlist("<string>only</string>"), true},
        {"line ends of Windows and old Macs in texts",
         inPlist("<dict><key>k\r</key><string>a\r\nb\rc</string><key>d</key><data>AA\r\nEC"
                 "\r\n</data><key>t</key><true /><key>f</key><false /></dict>"),
         true},
        {"a comment", inPlist("<dict><!-- note --><key>k</key><string>v</string></dict>"), false},
        {"CDATA", inPlist("<dict><key>k</key><string><![CDATA[a<b]]></string></dict>"), false},
        {"a spelling of a tag with space",
         inPlist("<dict ><key>k</key><integer>1</integer></dict>"), false},
        {"an unknown entity", inPlist("<dict><key>k</key><string>&nbsp;</string></dict>"), false},
        {"a bare ampersand", inPlist("<dict><key>k</key><string>a & b</string></dict>"), false},
        {"invalid UTF-8", inPlist("<dict><key>k</key><string>\xC3\x28</string></dict>"), false},
        {"a key without its value", inPlist("<dict><key>k</key></dict>"), false},
        {"two keys in a row", inPlist("<dict><key>k</key><key>l</key><true/></dict>"), false},
        {"a mismatched closing tag", inPlist("<dict><key>k</key><string>v</key></dict>"), false},
        {"an invalid integer", inPlist("<dict><key>k</key><integer>12a</integer></dict>"), false},
        {"invalid base64", inPlist("<dict><key>k</key><data>A*</data></dict>"), false},
        {"text after the property list", inPlist("<dict/>") + "trailing", false},
        {"a cut-off file", (kHead + "<dict><key>Tracks</key><dict><key>1</key><dict>"), false},
        {"an empty file", "", false},
        {"an empty plist", inPlist(""), false},
        {"two values in the plist", inPlist("<dict/><dict/>"), false},
        {"an internal DTD subset",
         "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY x \"y\">]><plist><string>&x;</string>"
         "</plist>",
         false},
    };
    for (const Case& c : cases) {
        // A fresh recorder for each row keeps calls of one document out of the next comparison.
        Recorder recorder;
        const bool scanned = VLLibraryScanner::scan(c.document, recorder);
        EXPECT_EQ(scanned, c.scanned) << c.what;
        // After a refusal the recorder may hold the calls of a part of the document, so it is not
        // compared. A malformed document that was wrongly accepted fails here as well, because the
        // general reader's side is then "error".
        if (scanned)
            EXPECT_EQ(recorder.calls, generalCalls(c.document)) << c.what;
    }
}

TEST(VLLibraryScanner, TakesGeneratedAndRealLibrariesAsTheGeneralReaderDoes)
{
    std::ostringstream generated;
    VLLibraryGenerator(300, 3).write(generated);
    Recorder recorder;
    // Stops the test on a refusal, since comparing the calls of an abandoned scan would only add
    // noise.
    ASSERT_TRUE(VLLibraryScanner::scan(generated.str(), recorder));
    EXPECT_EQ(recorder.calls, generalCalls(generated.str()));

    // Without the variable or the directory the file list is empty: the loop below does nothing
    // and the final count is not checked, so the test still passes on the generated library alone.
    const QDir samples(qEnvironmentVariable("VL_SHARED_DIR") + QStringLiteral("/library-samples"));
    int scannedSamples = 0;
    // Gathers the names of the declined samples for the failure message, because a single declined
    // sample is not a failure in itself.
    std::string unscanned;
    for (const QString& name : samples.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        QFile file(samples.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::string document = file.readAll().toStdString();
        Recorder sample;
        // A sample may be declined, but one that is accepted has to match the general reader call
        // for call.
        if (VLLibraryScanner::scan(document, sample)) {
            ++scannedSamples;
            EXPECT_EQ(sample.calls, generalCalls(document)) << name.toStdString();
        } else {
            unscanned += name.toStdString() + ' ';
        }
    }
    // The samples written by the media player itself take the fast scan (one carries a comment).
    if (!samples.entryList({QStringLiteral("*.xml")}, QDir::Files).isEmpty())
        EXPECT_GE(scannedSamples, 8) << "not scanned: " << unscanned;
}

TEST(VLLibraryScanner, LeavesAFaultyLibraryToTheReaderThatNamesTheFault)
{
    VLTestHome home;
    const QString path = home.path() + QStringLiteral("/Library.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The second track opens <integer> and closes it with </string>. The first track is well
    // formed, so the fault appears after reading has already got under way.
    file.write(inPlist("<dict><key>Tracks</key><dict>\n<key>1</key><dict><key>Track ID</key>"
                       "<integer>1</integer></dict>\n<key>2</key><dict><key>Track ID</key>"
                       "<integer>2</string></dict></dict></dict>")
                   .c_str());
    // Closing writes out buffered bytes before the reader opens the same path.
    file.close();
    try {
        VLEmbeddedLibraryFile::read(path);
        // Reached only if the read returns normally; FAIL records the failure and leaves the test.
        FAIL() << "a malformed library was read";
    } catch (const VLPlistError& error) {
        EXPECT_EQ(error.line(), 6) << error.what();
        EXPECT_NE(std::string(error.what()).find("mismatched closing tag"), std::string::npos)
            << error.what();
    }
}

} // namespace
