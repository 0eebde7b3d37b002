/*
 * Extracts the text of keys and scalars. readContent returns plain text as a view straight into
 * the input window; once it meets a reference, a carriage return, a comment, a processing
 * instruction or CDATA, it builds the decoded text in mText instead. Either way the result holds
 * only until the parser reads on, so callers must use it first. The append methods and checkUtf8
 * vet the bytes they are given, and faults point at the offending byte.
 */
#include "VLPlistBytes.h"
#include "VLPlistError.h"
#include "VLPlistHandler.h"
#include "VLPlistLimits.h"
#include "VLPlistParser.h"
#include "VLPlistScalars.h"
#include "VLUtf8.h"

#include <algorithm>
#include <cstring>

using namespace VLPlistBytes;

namespace
{

// Bytes that stop the fast path of text: 1 needs decoding, 2 needs UTF-8 validation.
struct TextClasses {
    // Each byte has one class, so appendDecoded can compare with 1, while readContent ORs classes
    // together and tests bits: text with both an '&' and an accented letter gives 3.
    uint8_t table[256] = {};
    constexpr TextClasses()
    {
        table[uint8_t('&')] = 1;
        table[uint8_t('\r')] = 1;
        table[0] = 1;
        for (int c = 0x80; c < 0x100; ++c)
            table[c] = 2;
    }
};
constexpr TextClasses kTextClasses;

} // namespace

// ---- text content

std::string_view VLPlistParser::readContent(Element element)
{
    bool scratch = false;
    for (;;) {
        // A raw '<' cannot be part of text, so the first one ends this piece, whatever it
        // introduces.
        const char* lt = find('<', 0);
        if (!lt)
            fail(mLim, "unexpected end of file inside " + tagName(element));
        const size_t textLength = size_t(lt - mCur);
        // Checked for each piece together with what mText already holds, so splitting a value with
        // comments does not get it past the limit.
        if ((scratch ? mText.size() : 0) + textLength > kVLPlistMaxValueBytes)
            fail(mCur, tagName(element) + " longer than " + std::to_string(kVLPlistMaxValueBytes) +
                           " bytes");
        // This read may refill and move the window, so lt is not used again; positions are rebuilt
        // from mCur + textLength.
        const int next = at(textLength + 1);
        if (next == '/') {
            // Nearly always exactly the expected closing tag.
            const std::string_view expected = closingTag(element);
            size_t tagLength = expected.size();
            // Only the byte after '<' is known to be loaded. If the window ends sooner than the
            // expected tag, or the tag has a form such as </key >, readTag loads and measures it.
            if (size_t(mLim - mCur) - textLength < tagLength ||
                std::memcmp(mCur + textLength, expected.data(), tagLength) != 0) {
                const Tag tag = readTag(textLength);
                if (tag.element != element)
                    fail(mCur + textLength, "mismatched closing tag </" +
                                                std::string(mCur + tag.nameOffset, tag.nameLength) +
                                                ">, expected </" + tagName(element).substr(1));
                tagLength = tag.length;
            }
            const char* begin = mCur;
            const char* end = mCur + textLength;
            mCur += textLength + tagLength;
            if (scratch) {
                appendDecoded(begin, end, mText);
                return mText;
            }
            const char* p = begin;
            // Plain text is passed eight bytes at a time, and the first word with a special byte
            // is left for the table loop. A plain 20-byte text takes two words and four single
            // bytes, and is returned without a copy.
            for (; end - p >= 8; p += 8) {
                uint64_t word;
                std::memcpy(&word, p, 8);
                if (hasSpecialByte(word))
                    break;
            }
            uint8_t classes = 0;
            for (; p < end; ++p)
                classes |= kTextClasses.table[static_cast<unsigned char>(*p)];
            // Tested before class 2 because appendDecoded validates UTF-8 itself.
            if (classes & 1) {
                mText.clear();
                appendDecoded(begin, end, mText);
                return mText;
            }
            if (classes & 2)
                checkUtf8(begin, end);
            return std::string_view(begin, textLength);
        }
        if (next == '!' || next == '?') {
            // The first interruption switches to mText, which may still hold an earlier value. For
            // ab<!--x-->cd, "ab" is stored, the comment skipped and "cd" appended by the
            // closing-tag branch, giving "abcd".
            if (!scratch) {
                mText.clear();
                scratch = true;
            }
            appendDecoded(mCur, mCur + textLength, mText);
            mCur += textLength;
            if (next == '?') {
                skipProcessingInstruction(0);
            } else if (startsWith("<!--", 0)) {
                skipComment(0);
            } else if (startsWith("<![CDATA[", 0)) {
                // Nine is the length of "<![CDATA[", so the search and the copy both begin at the
                // section's first character.
                const size_t end = findSequence("]]>", 9);
                if (end == std::string_view::npos)
                    fail(mCur, "CDATA section without its end \"]]>\"");
                if (mText.size() + end > kVLPlistMaxValueBytes)
                    fail(mCur, tagName(element) + " longer than " +
                                   std::to_string(kVLPlistMaxValueBytes) + " bytes");
                appendCdata(mCur + 9, mCur + end, mText);
                mCur += end + 3;
            } else {
                refuseDeclaration();
            }
            continue;
        }
        if (next < 0)
            fail(mLim, "unexpected end of file inside " + tagName(element));
        fail(mCur + textLength, "unexpected element inside " + tagName(element));
    }
}

std::string_view VLPlistParser::closingTag(Element element)
{
    switch (element) {
    case Element::Key:
        return "</key>";
    case Element::String:
        return "</string>";
    case Element::Integer:
        return "</integer>";
    case Element::Real:
        return "</real>";
    case Element::True:
        return "</true>";
    case Element::False:
        return "</false>";
    case Element::Date:
        return "</date>";
    case Element::Data:
        return "</data>";
    default:
        return "</>"; // never matches: containers do not come here
    }
}

// Copies runs of ordinary bytes and handles each special byte between them. Output is not scanned
// again: &amp;lt; becomes the text &lt;, and &#13; stays a carriage return.
void VLPlistParser::appendDecoded(const char* begin, const char* end, std::string& out)
{
    const char* p = begin;
    while (p < end) {
        const char* run = p;
        while (p < end && kTextClasses.table[static_cast<unsigned char>(*p)] != 1)
            ++p;
        // Runs break only at ASCII bytes, which never occur inside a multi-byte UTF-8 character,
        // so each run can be validated alone.
        checkUtf8(run, p);
        out.append(run, p);
        if (p == end)
            break;
        // Line ends are normalised: CR LF and a lone CR both become one LF.
        if (*p == '\r') {
            out += '\n';
            ++p;
            if (p < end && *p == '\n')
                ++p;
            continue;
        }
        if (*p == '\0')
            fail(p, "NUL character in text");
        // An entity or character reference.
        const char* semicolon =
            static_cast<const char*>(std::memchr(p, ';', size_t(std::min<ptrdiff_t>(end - p, 12))));
        // The search covers 12 bytes, enough for "&#x", eight digits and ';'. A stray '&'
        // therefore fails quickly instead of pairing with a distant semicolon.
        if (!semicolon)
            fail(p, "'&' that does not start an entity reference (write it as &amp;)");
        const std::string_view name(p + 1, size_t(semicolon - p - 1));
        if (name == "lt") {
            out += '<';
        } else if (name == "gt") {
            out += '>';
        } else if (name == "amp") {
            out += '&';
        } else if (name == "quot") {
            out += '"';
        } else if (name == "apos") {
            out += '\'';
        } else if (name.size() >= 2 && name[0] == '#') {
            const bool hex = name[1] == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            uint32_t codePoint = 0;
            // Eight digits at most, hex or decimal, fit in 32 bits, so an accepted value has not
            // wrapped. For &#x41; the digits give 4 * 16 + 1 = 65, the letter A.
            bool valid = !digits.empty() && digits.size() <= 8;
            for (char c : digits) {
                int digit = -1;
                if (c >= '0' && c <= '9')
                    digit = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    digit = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    digit = c - 'A' + 10;
                if (digit < 0) {
                    valid = false;
                    break;
                }
                codePoint = codePoint * (hex ? 16 : 10) + uint32_t(digit);
            }
            // Zero would bring in the NUL that raw text refuses, and surrogates have no valid
            // UTF-8 form.
            if (!valid || codePoint == 0 || codePoint > 0x10FFFF ||
                (codePoint >= 0xD800 && codePoint <= 0xDFFF))
                fail(p, "invalid character reference &" + std::string(name) + ";");
            VLAppendUtf8(codePoint, out);
        } else {
            fail(p, "refused: unknown entity &" + std::string(name) +
                        "; (only &lt; &gt; &amp; &quot; &apos; and character references are read)");
        }
        p = semicolon + 1;
    }
}

// Unlike appendDecoded, leaves '&' alone, so &amp; stays five characters. Line ends are still
// normalised, and the whole section is checked before any of it is appended.
void VLPlistParser::appendCdata(const char* begin, const char* end, std::string& out)
{
    for (const char* p = begin; p < end; ++p) {
        if (*p == '\0')
            fail(p, "NUL character in text");
    }
    checkUtf8(begin, end);
    for (const char* p = begin; p < end; ++p) {
        if (*p != '\r') {
            out += *p;
            continue;
        }
        out += '\n';
        if (p + 1 < end && p[1] == '\n')
            ++p;
    }
}

void VLPlistParser::checkUtf8(const char* begin, const char* end)
{
    // The length of the valid prefix is also the offset of the first bad byte, which gives the
    // reported position.
    const size_t valid =
        VLPlistScalars::validUtf8Prefix(std::string_view(begin, size_t(end - begin)));
    if (valid != size_t(end - begin))
        fail(begin + valid, "invalid UTF-8 in text");
}
