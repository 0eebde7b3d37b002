#include "VLLibraryScanner.h"

#include "plist/VLPlistHandler.h"
#include "plist/VLPlistLimits.h"
#include "plist/VLPlistScalars.h"
#include "plist/VLUtf8.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace
{

// Thrown inside the scanner for any form it leaves to the general reader.
struct NotTheUsualShape {
};

// Bytes that stop the plain copy of a text: '&' (a reference), '\r', NUL and any byte >= 0x80
// (UTF-8 to check).
struct TextBytes {
    bool table[256] = {};
    constexpr TextBytes()
    {
        table[uint8_t('&')] = table[uint8_t('\r')] = table[0] = true;
        for (int c = 0x80; c < 0x100; ++c)
            table[c] = true;
    }
};
constexpr TextBytes kTextBytes;

// Does the word hold a byte of kTextBytes?
bool mayNeedLook(uint64_t word)
{
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    const auto hasZero = [](uint64_t v) { return (v - kOnes) & ~v & kHigh; };
    return ((word & kHigh) | hasZero(word) | hasZero(word ^ (kOnes * '&')) |
            hasZero(word ^ (kOnes * '\r'))) != 0;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

// The text of a character reference's digits ("#233" or "#xE9" without '&' and ';'), or 0.
uint32_t characterReference(std::string_view name)
{
    if (name.size() < 2 || name[0] != '#')
        return 0;
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8)
        return 0;
    uint32_t codePoint = 0;
    for (char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return 0;
        codePoint = codePoint * (hex ? 16 : 10) + uint32_t(digit);
    }
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return codePoint;
}

class Scanner
{
public:
    Scanner(std::string_view document, VLPlistHandler& handler, bool mappedFile)
        : mAt(document.data()), mEnd(document.data() + document.size()), mHandler(handler),
          mReleased(mappedFile ? document.data() : nullptr)
    {
    }

    void scan()
    {
        skip("\xEF\xBB\xBF");
        skip(R"(<?xml version="1.0" encoding="UTF-8"?>)");
        skipSpace();
        if (skip(R"(<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" )"
                 R"("http://www.apple.com/DTDs/PropertyList-1.0.dtd">)") ||
            skip(R"(<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" )"
                 R"("http://www.apple.com/DTDs/PropertyList-1.0.dtd">)"))
            skipSpace();
        if (!skip(R"(<plist version="1.0">)"))
            expect("<plist>");
        skipSpace();
        value();
        skipSpace();
        expect("</plist>");
        skipSpace();
        if (mAt != mEnd)
            throw NotTheUsualShape();
    }

private:
    // One value and, for a container, everything in it. The loop keeps the open containers on
    // mOpen instead of recursing, so depth costs no stack.
    void value()
    {
        for (;;) {
            if (mReleased && mAt - mReleased >= kReleaseStep)
                releaseScanned();
            if (mAt + 1 >= mEnd || *mAt != '<')
                throw NotTheUsualShape();
            if (mAt[1] == '/') {
                closeContainer();
            } else if (!mOpen.empty() && mOpen.back() == Open::DictKey) {
                expect("<key>");
                mHandler.key(text("</key>"));
                mOpen.back() = Open::DictValue;
                skipSpace();
                continue;
            } else {
                if (!mOpen.empty() && mOpen.back() == Open::DictValue)
                    mOpen.back() = Open::DictKey;
                element();
            }
            if (mOpen.empty())
                return;
            skipSpace();
        }
    }

    void element()
    {
        switch (mAt[1]) {
        case 'd':
            if (skip("<dict>"))
                return openContainer(true);
            if (skip("<dict/>")) {
                checkDepth();
                mHandler.beginDict();
                mHandler.endDict();
                return;
            }
            if (skip("<date>")) {
                const auto date = VLPlistScalars::parseDate(text("</date>"));
                if (!date)
                    throw NotTheUsualShape();
                return mHandler.date(*date);
            }
            expect("<data>");
            mBytes.clear();
            if (!VLPlistScalars::decodeBase64(text("</data>"), mBytes))
                throw NotTheUsualShape();
            return mHandler.data(mBytes);
        case 'a':
            if (skip("<array>"))
                return openContainer(false);
            expect("<array/>");
            checkDepth();
            mHandler.beginArray();
            mHandler.endArray();
            return;
        case 's':
            if (skip("<string/>"))
                return mHandler.string({});
            expect("<string>");
            return mHandler.string(text("</string>"));
        case 'i': {
            expect("<integer>");
            const auto integer = VLPlistScalars::parseInteger(text("</integer>"));
            if (!integer)
                throw NotTheUsualShape();
            return mHandler.integer(*integer);
        }
        case 'r': {
            expect("<real>");
            const auto real = VLPlistScalars::parseReal(text("</real>"));
            if (!real)
                throw NotTheUsualShape();
            return mHandler.real(*real);
        }
        case 't':
            if (!skip("<true />"))
                expect("<true/>");
            return mHandler.boolean(true);
        case 'f':
            if (!skip("<false />"))
                expect("<false/>");
            return mHandler.boolean(false);
        default:
            throw NotTheUsualShape();
        }
    }

    // Hands back the mapped pages before the current place; nothing points into them any more
    // between two elements.
    void releaseScanned()
    {
        static const std::size_t kPage = std::size_t(::sysconf(_SC_PAGESIZE));
        const std::size_t size = std::size_t(mAt - mReleased) / kPage * kPage;
        ::madvise(const_cast<char*>(mReleased), size, MADV_DONTNEED);
        mReleased += size;
    }

    void checkDepth() const
    {
        if (mOpen.size() >= kVLPlistMaxDepth)
            throw NotTheUsualShape();
    }

    void openContainer(bool dict)
    {
        checkDepth();
        mOpen.push_back(dict ? Open::DictKey : Open::Array);
        dict ? mHandler.beginDict() : mHandler.beginArray();
    }

    void closeContainer()
    {
        if (mOpen.empty())
            throw NotTheUsualShape();
        if (mOpen.back() == Open::Array) {
            expect("</array>");
            mOpen.pop_back();
            return mHandler.endArray();
        }
        if (mOpen.back() != Open::DictKey) // a key without its value
            throw NotTheUsualShape();
        expect("</dict>");
        mOpen.pop_back();
        mHandler.endDict();
    }

    // The text of an element up to its closing tag, which must follow it as `close` spells it;
    // references decoded. Valid until the next call.
    template<std::size_t N> std::string_view text(const char (&close)[N])
    {
        const char* begin = mAt;
        const auto* lt =
            static_cast<const char*>(std::memchr(begin, '<', std::size_t(mEnd - begin)));
        if (!lt || std::size_t(lt - begin) > kVLPlistMaxValueBytes)
            throw NotTheUsualShape();
        mAt = lt;
        expect(close);
        const char* p = begin;
        for (; lt - p >= 8; p += 8) { // eight bytes at a time while none needs a look
            uint64_t word;
            std::memcpy(&word, p, 8);
            if (mayNeedLook(word))
                break;
        }
        while (p < lt && !kTextBytes.table[uint8_t(*p)])
            ++p;
        if (p == lt)
            return {begin, std::size_t(lt - begin)};
        bool plain = true;
        for (const char* q = p; q < lt; ++q)
            if (*q == '&' || *q == '\r' || *q == 0)
                plain = false;
        const std::string_view all(begin, std::size_t(lt - begin));
        if (VLPlistScalars::validUtf8Prefix(all) != all.size())
            throw NotTheUsualShape();
        return plain ? all : decoded(all);
    }

    std::string_view decoded(std::string_view text)
    {
        mText.clear();
        for (std::size_t i = 0; i < text.size();) {
            const char c = text[i];
            if (c == 0)
                throw NotTheUsualShape();
            if (c == '\r') { // a line end of Windows or of an old Mac, read as "\n"
                mText += '\n';
                i += i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
                continue;
            }
            if (c != '&') {
                mText += c;
                ++i;
                continue;
            }
            const std::size_t semicolon = text.find(';', i);
            if (semicolon == std::string_view::npos || semicolon - i > 11)
                throw NotTheUsualShape();
            const std::string_view name = text.substr(i + 1, semicolon - i - 1);
            if (name == "lt")
                mText += '<';
            else if (name == "gt")
                mText += '>';
            else if (name == "amp")
                mText += '&';
            else if (name == "quot")
                mText += '"';
            else if (name == "apos")
                mText += '\'';
            else if (const uint32_t codePoint = characterReference(name); codePoint != 0)
                VLAppendUtf8(codePoint, mText);
            else
                throw NotTheUsualShape();
            i = semicolon + 1;
        }
        return mText;
    }

    // The markup `expected` (a literal) at the current place: taken, or false. The size is
    // known when compiled, so the comparison is a few loads, not a call.
    template<std::size_t N> bool skip(const char (&expected)[N])
    {
        constexpr std::size_t size = N - 1;
        if (std::size_t(mEnd - mAt) < size || std::memcmp(mAt, expected, size) != 0)
            return false;
        mAt += size;
        return true;
    }

    template<std::size_t N> void expect(const char (&expected)[N])
    {
        if (!skip(expected))
            throw NotTheUsualShape();
    }

    void skipSpace()
    {
        while (mAt < mEnd && isSpace(*mAt))
            ++mAt;
    }

    // What an open container expects next.
    enum class Open : uint8_t { DictKey, DictValue, Array };

    // Bytes scanned between two hand-backs of a mapped file's pages.
    static constexpr std::ptrdiff_t kReleaseStep = 8 << 20;

    const char* mAt;
    const char* const mEnd;
    VLPlistHandler& mHandler;
    const char* mReleased; // the mapped pages before it are handed back; null for no mapping
    std::vector<Open> mOpen;
    std::string mText;
    std::vector<uint8_t> mBytes;
};

} // namespace

bool VLLibraryScanner::scan(std::string_view document, VLPlistHandler& handler, bool mappedFile)
{
    try {
        Scanner(document, handler, mappedFile).scan();
        return true;
    } catch (const NotTheUsualShape&) {
        return false;
    }
}
