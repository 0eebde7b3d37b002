#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class VLPlistHandler;

// The XML property-list parser behind VLPlistReader: one pass over the input, one handler call
// per element, no tree. Reads either a whole document in memory or a file descriptor through a
// buffer that only grows to hold one value (kVLPlistMaxValueBytes), so memory stays flat
// whatever the file's size.
//
// Accepts the XML that property-list writers produce: a byte-order mark, the XML declaration
// (UTF-8 only), comments, processing instructions, the DOCTYPE line (never loaded), CDATA in
// text, the predefined entities and character references. Refuses DTD internal subsets and
// declarations, any other entity, and anything beyond kVLPlistMaxDepth or kVLPlistMaxValueBytes.
// Throws VLPlistError naming the line of the fault. One parser reads one document, once.
class VLPlistParser
{
public:
    VLPlistParser(std::string_view document, VLPlistHandler& handler);
    // Reads fd from its current offset; does not close it. The buffer starts at bufferSize
    // bytes and grows only while one piece of the file does not fit.
    VLPlistParser(int fd, VLPlistHandler& handler, size_t bufferSize = 1u << 20);

    void parse();

private:
    enum class Element {
        Plist,
        Dict,
        Array,
        Key,
        String,
        Integer,
        Real,
        True,
        False,
        Date,
        Data,
        Unknown
    };
    struct Tag {
        Element element;
        bool closing;
        bool empty; // <name/>
        size_t nameOffset, nameLength;
        size_t length; // bytes from the tag's '<' to after its '>'
    };
    struct Frame {
        Element element;
        bool awaitingValue; // a <dict> after a <key>
        bool hasValue;      // a <plist> with its value
    };

    // Input window. Offsets are relative to mCur, the start of the piece being read; refilling
    // keeps [mCur, mLim) and may move it, so pointers are re-derived after any call that reads.
    // The byte at mCur + offset, or -1 at the end of the input.
    int at(size_t offset)
    {
        if (offset < size_t(mLim - mCur))
            return static_cast<unsigned char>(mCur[offset]);
        return atSlow(offset);
    }
    int atSlow(size_t offset);
    const char* find(char c, size_t from);
    size_t findSequence(std::string_view sequence, size_t from);
    bool startsWith(std::string_view prefix, size_t offset);
    bool refill();
    void skipSpace();

    void readProlog();
    void readBody();
    void readEpilog();
    Tag readTag(size_t offset);
    static Element elementNamed(std::string_view name);
    static std::string_view closingTag(Element element);
    void skipComment(size_t offset);
    void skipProcessingInstruction(size_t offset);
    void readXmlDeclaration();
    void readDoctype();
    void refuseDeclaration();

    void startElement(const Tag& tag);
    void endElement(const Tag& tag);
    void beginValue(const Tag& tag);
    void beginContainer(Element element, bool empty);
    void endContainer();
    void readScalar(const Tag& tag);
    std::string_view readContent(Element element);
    void appendDecoded(const char* begin, const char* end, std::string& out);
    void appendCdata(const char* begin, const char* end, std::string& out);
    void checkUtf8(const char* begin, const char* end);

    bool quiet() const noexcept { return mStack.size() >= mQuietDepth; }
    void afterCall(bool mayRequestSkip);
    void afterValue();

    [[noreturn]] void fail(const char* at, const std::string& message) const;
    int lineAt(const char* at) const;
    std::string tagName(Element element) const;
    std::string textSample(size_t offset, size_t length);

    VLPlistHandler& mHandler;
    int mFd = -1;
    std::vector<char> mStorage;
    const char* mBase;
    const char* mCur;
    const char* mLim;
    bool mEof;
    int64_t mLinesBefore = 0;

    std::vector<Frame> mStack;
    size_t mContainerDepth = 0;
    bool mRootSeen = false;
    bool mStopped = false;
    // Calls for events at stack depth >= mQuietDepth are suppressed (VLPlistHandler::skipValue).
    size_t mQuietDepth = SIZE_MAX;
    bool mQuietSingleValue = false;

    std::string mText;
    std::vector<uint8_t> mBytes;
};
