/*
 * Reads the markup around values: prolog, tags, comments, processing instructions and
 * declarations. readProlog stops on the '<' of the first element, readBody then passes each tag
 * from readTag to startElement or endElement until the root closes or the handler stops, and
 * readEpilog accepts only what may trail the root. The skip methods and readDoctype look ahead by
 * offset and move mCur once, after the closing mark has been found, so a failure can still point
 * at the construct's start.
 */
#include "VLPlistBytes.h"
#include "VLPlistError.h"
#include "VLPlistHandler.h"
#include "VLPlistLimits.h"
#include "VLPlistParser.h"

#include <algorithm>
#include <cstring>

using namespace VLPlistBytes;

// ---- document structure

void VLPlistParser::readProlog()
{
    // The mark must go before the next test, which expects the XML declaration at mCur. UTF-16
    // marks are caught here to give a clear message instead of a complaint about stray text.
    if (startsWith("\xEF\xBB\xBF", 0))
        mCur += 3;
    else if (startsWith("\xFE\xFF", 0) || startsWith("\xFF\xFE", 0))
        fail(mCur, "UTF-16 files are not supported, only UTF-8");
    // The space keeps a name that merely begins with xml, as in <?xml-stylesheet ...?>, out of the
    // declaration path; the loop skips it as an ordinary processing instruction.
    if (startsWith("<?xml", 0) && isSpace(at(5)))
        readXmlDeclaration();
    bool doctypeSeen = false;
    for (;;) {
        skipSpace();
        if (at(0) < 0)
            fail(mCur, "no property list in the file");
        if (at(0) != '<')
            fail(mCur, "unexpected text " + textSample(0, 20) + " before the property list");
        // The longer prefixes have to be tried before "<!", which would match comments and the
        // DOCTYPE as well.
        if (startsWith("<!--", 0)) {
            skipComment(0);
        } else if (startsWith("<?", 0)) {
            skipProcessingInstruction(0);
        } else if (startsWith("<!DOCTYPE", 0)) {
            if (doctypeSeen)
                fail(mCur, "a second DOCTYPE");
            doctypeSeen = true;
            readDoctype();
        } else if (startsWith("<!", 0)) {
            refuseDeclaration();
        } else {
            return;
        }
    }
}

void VLPlistParser::readBody()
{
    for (;;) {
        skipSpace();
        const int c = at(0);
        if (c < 0) {
            if (mStack.empty())
                fail(mCur, "no property list in the file");
            fail(mCur, "unexpected end of file inside " + tagName(mStack.back().element));
        }
        // The stack is not empty here: readProlog leaves mCur on a '<', and after the first
        // element the loop goes on only while something is open.
        if (c != '<')
            fail(mCur, "unexpected text " + textSample(0, 20) + " inside " +
                           tagName(mStack.back().element));
        const int next = at(1);
        if (next == '!') {
            if (startsWith("<!--", 0))
                skipComment(0);
            else
                refuseDeclaration();
            continue;
        }
        if (next == '?') {
            skipProcessingInstruction(0);
            continue;
        }
        // startElement also consumes a scalar's content and closing tag, so the loop next sees
        // whatever follows the whole value.
        const Tag tag = readTag(0);
        if (tag.closing)
            endElement(tag);
        else
            startElement(tag);
        // A stop returns with elements still open and the rest of the input unread. Otherwise the
        // body ends when the root, either <plist> or a bare value, is complete.
        if (mStopped || (mStack.empty() && mRootSeen))
            return;
    }
}

void VLPlistParser::readEpilog()
{
    for (;;) {
        skipSpace();
        if (at(0) < 0)
            return;
        if (startsWith("<!--", 0))
            skipComment(0);
        else if (startsWith("<?", 0))
            skipProcessingInstruction(0);
        else
            fail(mCur, "content after the end of the property list");
    }
}

// Measures the tag at mCur + offset without consuming it; the caller advances by tag.length.
// Attributes are checked for form and then ignored. The offset lets readContent examine a closing
// tag while its text is still ahead of mCur.
VLPlistParser::Tag VLPlistParser::readTag(size_t offset)
{
    Tag tag{Element::Unknown, false, false, 0, 0, 0};
    // Fast path: a tag without attributes, all of it in the window.
    const char* start = mCur + offset;
    // With more than 64 bytes available, this scan needs no refill checks, and stopping before
    // limit - 1 keeps p[1] in range. For <true/> the name starts at 1 with length 4, p stops at 5
    // and the tag length is 7.
    if (mLim - start > 64) {
        const char* limit = start + 64;
        const char* p = start + 1;
        tag.closing = *p == '/';
        p += tag.closing;
        const char* name = p;
        while (p < limit && kNameChars.table[static_cast<unsigned char>(*p) + 1])
            ++p;
        if (p > name && p < limit - 1 &&
            (*p == '>' || (*p == '/' && p[1] == '>' && !tag.closing))) {
            tag.empty = *p == '/';
            tag.nameOffset = size_t(name - mCur);
            tag.nameLength = size_t(p - name);
            tag.length = size_t(p + (tag.empty ? 2 : 1) - start);
            tag.element = elementNamed(std::string_view(name, tag.nameLength));
            return tag;
        }
        // The fast scan may have set this before giving up; the slow path decides it afresh.
        tag.closing = false;
    }
    size_t i = offset + 1;
    if (at(i) == '/') {
        tag.closing = true;
        ++i;
    }
    // From here on positions are kept as offsets, because at() may refill the window and move the
    // bytes.
    tag.nameOffset = i;
    while (isNameChar(at(i)))
        ++i;
    tag.nameLength = i - tag.nameOffset;
    if (tag.nameLength == 0)
        fail(mCur + offset, "malformed tag " + textSample(offset, 12));
    for (;;) {
        // Records whether whitespace came before the next item, since an attribute must be
        // separated from the name or from the attribute before it.
        const bool spaced = isSpace(at(i));
        while (isSpace(at(i)))
            ++i;
        const int c = at(i);
        if (c == '>') {
            ++i;
            break;
        }
        if (c == '/' && !tag.closing && at(i + 1) == '>') {
            tag.empty = true;
            i += 2;
            break;
        }
        if (c < 0)
            fail(mCur + offset, "unexpected end of file inside a tag");
        // A closing tag may have trailing space, as in </key >, but nothing else before its '>'.
        if (tag.closing || !spaced || !isNameChar(c))
            fail(mCur + offset, "malformed tag " + textSample(offset, 20));
        while (isNameChar(at(i)))
            ++i;
        while (isSpace(at(i)))
            ++i;
        if (at(i) != '=')
            fail(mCur + offset, "malformed attribute in tag " + textSample(offset, 20));
        ++i;
        while (isSpace(at(i)))
            ++i;
        const int quote = at(i);
        if (quote != '"' && quote != '\'')
            fail(mCur + offset, "malformed attribute in tag " + textSample(offset, 20));
        const char* close = find(char(quote), i + 1);
        if (!close)
            fail(mCur + offset, "unexpected end of file inside a tag");
        // Turned into an offset at once, before another read can move the window. In <plist
        // version="1.0"> the opening quote is at 15 and the closing one at 19, so i becomes 20,
        // the '>', and the tag length is 21.
        const size_t closeOffset = size_t(close - mCur);
        if (std::memchr(mCur + i + 1, '<', closeOffset - i - 1))
            fail(mCur + offset, "'<' in an attribute value");
        i = closeOffset + 1;
    }
    tag.length = i - offset;
    tag.element = elementNamed(std::string_view(mCur + tag.nameOffset, tag.nameLength));
    return tag;
}

// Compares only names of the same length, with case significant. Any other name gives Unknown,
// which startElement refuses and endElement reports as a mismatch.
VLPlistParser::Element VLPlistParser::elementNamed(std::string_view name)
{
    switch (name.size()) {
    case 3:
        if (name == "key")
            return Element::Key;
        break;
    case 4:
        if (name == "dict")
            return Element::Dict;
        if (name == "real")
            return Element::Real;
        if (name == "true")
            return Element::True;
        if (name == "date")
            return Element::Date;
        if (name == "data")
            return Element::Data;
        break;
    case 5:
        if (name == "plist")
            return Element::Plist;
        if (name == "array")
            return Element::Array;
        if (name == "false")
            return Element::False;
        break;
    case 6:
        if (name == "string")
            return Element::String;
        break;
    case 7:
        if (name == "integer")
            return Element::Integer;
        break;
    }
    return Element::Unknown;
}

void VLPlistParser::skipComment(size_t offset)
{
    // The search starts after the four opening characters, so the dashes of "<!-->" cannot serve
    // as its end too.
    const size_t end = findSequence("-->", offset + 4);
    if (end == std::string_view::npos)
        fail(mCur + offset, "comment without its end \"-->\"");
    mCur += end + 3;
}

void VLPlistParser::skipProcessingInstruction(size_t offset)
{
    // Starting past "<?" keeps "<?>" from counting as complete.
    const size_t end = findSequence("?>", offset + 2);
    if (end == std::string_view::npos)
        fail(mCur + offset, "processing instruction without its end \"?>\"");
    mCur += end + 2;
}

void VLPlistParser::readXmlDeclaration()
{
    const size_t end = findSequence("?>", 5);
    if (end == std::string_view::npos)
        fail(mCur, "XML declaration without its end \"?>\"");
    // This view into the window stays valid because nothing below reads more input.
    const std::string_view declaration(mCur, end);
    const size_t key = declaration.find("encoding");
    // A declaration that names no encoding is accepted and the input is read as UTF-8.
    if (key != std::string_view::npos) {
        size_t i = key + 8;
        while (i < declaration.size() && isSpace(declaration[i]))
            ++i;
        if (i < declaration.size() && declaration[i] == '=')
            ++i;
        while (i < declaration.size() && isSpace(declaration[i]))
            ++i;
        const char quote = i < declaration.size() ? declaration[i] : 0;
        const size_t close =
            quote == '"' || quote == '\'' ? declaration.find(quote, i + 1) : std::string_view::npos;
        if (close == std::string_view::npos)
            fail(mCur, "malformed XML declaration");
        std::string encoding(declaration.substr(i + 1, close - i - 1));
        for (char& c : encoding)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        // The name was lowered first, so "UTF-8" matches. ASCII is accepted because every ASCII
        // file is also valid UTF-8.
        if (encoding != "utf-8" && encoding != "utf8" && encoding != "us-ascii" &&
            encoding != "ascii")
            fail(mCur, "unsupported encoding \"" +
                           std::string(declaration.substr(i + 1, close - i - 1)) +
                           "\", only UTF-8 is read");
    }
    mCur += end + 2;
}

void VLPlistParser::readDoctype()
{
    // <!DOCTYPE name [PUBLIC "id" "uri" | SYSTEM "uri"] [internal subset]>: the identifiers are
    // only skipped; nothing is ever loaded.
    size_t i = 9;
    if (!isSpace(at(i)))
        fail(mCur, "malformed DOCTYPE");
    for (;;) {
        const int c = at(i);
        if (c < 0)
            fail(mCur, "unexpected end of file inside the DOCTYPE");
        if (c == '>')
            break;
        if (c == '[')
            fail(mCur, "refused: DOCTYPE with an internal subset (DTDs are not processed)");
        // Jumps to the closing quote, so a '>' or '[' inside an identifier neither ends the
        // DOCTYPE nor looks like a subset.
        if (c == '"' || c == '\'') {
            const char* close = find(char(c), i + 1);
            if (!close)
                fail(mCur, "unexpected end of file inside the DOCTYPE");
            i = size_t(close - mCur);
        }
        ++i;
    }
    mCur += i + 1;
}

// Every path ends in fail, so callers never continue after it. The DOCTYPE case is reached only
// from the body or a value, since readProlog handles that prefix before calling here.
void VLPlistParser::refuseDeclaration()
{
    static constexpr std::string_view kDeclarations[] = {"<!ENTITY", "<!ELEMENT", "<!ATTLIST",
                                                         "<!NOTATION"};
    for (std::string_view declaration : kDeclarations) {
        if (startsWith(declaration, 0))
            fail(mCur, "refused: " + std::string(declaration) +
                           " declaration (DTDs and entity definitions are not processed)");
    }
    if (startsWith("<!DOCTYPE", 0))
        fail(mCur, "DOCTYPE after the start of the property list");
    if (startsWith("<![CDATA[", 0))
        fail(mCur, "CDATA section outside a value");
    fail(mCur, "unexpected markup " + textSample(0, 12));
}
