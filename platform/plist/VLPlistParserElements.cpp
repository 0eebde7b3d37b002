/*
 * Turns tags into handler calls and keeps the element stack that decides what may come next. An
 * opening tag goes to startElement, which checks its place and then either pushes a container or
 * reads a scalar through its closing tag, so scalars never get a stack frame. After each handler
 * call afterCall picks up a stop request, and after each finished value afterValue may end a skip.
 * Skipped parts are parsed and checked like the rest; only the handler calls are held back.
 */
#include "VLPlistBytes.h"
#include "VLPlistError.h"
#include "VLPlistHandler.h"
#include "VLPlistLimits.h"
#include "VLPlistParser.h"
#include "VLPlistScalars.h"

#include <algorithm>
#include <cstring>

using namespace VLPlistBytes;

// ---- elements

void VLPlistParser::startElement(const Tag& tag)
{
    switch (tag.element) {
    case Element::Unknown:
        fail(mCur, "unknown element <" + std::string(mCur + tag.nameOffset, tag.nameLength) + ">");
    case Element::Plist:
        if (!mStack.empty() || mRootSeen)
            fail(mCur, "<plist> inside the property list");
        if (tag.empty)
            fail(mCur, "empty <plist>");
        mRootSeen = true;
        mCur += tag.length;
        mStack.push_back({Element::Plist, false, false});
        return;
    case Element::Key: {
        if (mStack.empty() || mStack.back().element != Element::Dict)
            fail(mCur, "<key> outside a <dict>");
        if (mStack.back().awaitingValue)
            fail(mCur, "<key> where the value of the previous <key> was expected");
        std::string_view text;
        if (tag.empty)
            mCur += tag.length;
        else {
            // Content is read from mCur, so the opening tag must be stepped over first. The text
            // may point into the input window and has to be handed on before anything more is
            // read.
            mCur += tag.length;
            text = readContent(Element::Key);
        }
        mStack.back().awaitingValue = true;
        if (!quiet()) {
            mHandler.key(text);
            afterCall(true);
            if (mHandler.takeSkipRequest()) {
                // The size counts the enclosing dict, so the key's value is silent too. With
                // <plist><dict> open the size is 2: the value is met at 2, anything nested in it
                // at 3 or more.
                mQuietDepth = mStack.size();
                mQuietSingleValue = true;
            }
        }
        return;
    }
    default:
        // Runs while mCur is still on the '<', so a misplaced value is reported at its tag.
        beginValue(tag);
        if (tag.element == Element::Dict || tag.element == Element::Array) {
            mCur += tag.length;
            beginContainer(tag.element, tag.empty);
        } else {
            readScalar(tag);
        }
    }
}

// Claims a place for one value in the enclosing element. With an empty stack the value is itself
// the root, so a bare <dict> without <plist> is accepted. An array takes any number of values.
void VLPlistParser::beginValue(const Tag& tag)
{
    if (mStack.empty()) {
        if (mRootSeen)
            fail(mCur, "content after the end of the property list");
        mRootSeen = true;
        return;
    }
    Frame& top = mStack.back();
    switch (top.element) {
    case Element::Dict:
        if (!top.awaitingValue)
            fail(mCur, tagName(tag.element) + " where a <key> was expected in <dict>");
        top.awaitingValue = false;
        return;
    case Element::Plist:
        if (top.hasValue)
            fail(mCur, "more than one value in <plist>");
        top.hasValue = true;
        return;
    default:
        return;
    }
}

void VLPlistParser::beginContainer(Element element, bool empty)
{
    // Only dicts and arrays count towards the limit; the <plist> frame does not.
    if (mContainerDepth >= kVLPlistMaxDepth)
        fail(mCur, "containers nested deeper than " + std::to_string(kVLPlistMaxDepth) + " levels");
    const bool dict = element == Element::Dict;
    if (!quiet()) {
        dict ? mHandler.beginDict() : mHandler.beginArray();
        mStack.push_back({element, false, false});
        ++mContainerDepth;
        afterCall(true);
        if (mHandler.takeSkipRequest()) {
            // Set after the push, so this container's own depth is included: its contents are
            // silent, while its end call is still made.
            mQuietDepth = mStack.size();
            mQuietSingleValue = false;
        }
    } else {
        mStack.push_back({element, false, false});
        ++mContainerDepth;
    }
    if (empty)
        endContainer();
}

void VLPlistParser::endContainer()
{
    const bool dict = mStack.back().element == Element::Dict;
    mStack.pop_back();
    --mContainerDepth;
    // If a dict was skipped at depth 3, the pop leaves 2, and 2 + 1 == 3 lifts the silence before
    // quiet() is asked, so endDict pairs with the beginDict already sent. Deeper containers leave
    // 3 or more and stay silent. After a skipped key the begin call was silent as well, so the
    // flag leaves the lifting to afterValue.
    if (!mQuietSingleValue && mStack.size() + 1 == mQuietDepth)
        mQuietDepth = SIZE_MAX;
    if (!quiet()) {
        dict ? mHandler.endDict() : mHandler.endArray();
        afterCall(false);
    }
    afterValue();
}

void VLPlistParser::endElement(const Tag& tag)
{
    if (mStack.empty())
        fail(mCur, "unexpected closing tag </" +
                       std::string(mCur + tag.nameOffset, tag.nameLength) + ">");
    const Frame& top = mStack.back();
    if (tag.element != top.element)
        fail(mCur, "mismatched closing tag </" +
                       std::string(mCur + tag.nameOffset, tag.nameLength) + ">, expected </" +
                       tagName(top.element).substr(1));
    if (top.element == Element::Dict && top.awaitingValue)
        fail(mCur, "<key> without a value before </dict>");
    if (top.element == Element::Plist && !top.hasValue)
        fail(mCur, "empty <plist>");
    mCur += tag.length;
    if (top.element == Element::Plist)
        mStack.pop_back();
    else
        endContainer();
}

void VLPlistParser::readScalar(const Tag& tag)
{
    mCur += tag.length;
    std::string_view text;
    if (!tag.empty)
        text = readContent(tag.element);
    // A fault in the value is reported on the line where its text starts when that text is
    // still in the window, else on the line of its end.
    auto failValue = [&](const std::string& message) {
        // The text may lie in mText, or be null for an empty tag. Ordering pointers into unrelated
        // buffers is not defined, hence the comparison as integers.
        const auto address = reinterpret_cast<uintptr_t>(text.data());
        const bool inWindow = address >= reinterpret_cast<uintptr_t>(mBase) &&
                              address <= reinterpret_cast<uintptr_t>(mLim);
        fail(inWindow ? text.data() : mCur, message);
    };
    // Conversion below does not depend on this, so a malformed number fails the document even
    // inside a skipped part.
    const bool call = !quiet();
    switch (tag.element) {
    case Element::String:
        if (call)
            mHandler.string(text);
        break;
    case Element::Integer: {
        const auto value = VLPlistScalars::parseInteger(text);
        if (!value)
            failValue("invalid <integer> " + std::string(text.substr(0, 40)));
        if (call)
            mHandler.integer(*value);
        break;
    }
    case Element::Real: {
        const auto value = VLPlistScalars::parseReal(text);
        if (!value)
            failValue("invalid <real> " + std::string(text.substr(0, 40)));
        if (call)
            mHandler.real(*value);
        break;
    }
    case Element::Date: {
        const auto value = VLPlistScalars::parseDate(text);
        if (!value)
            failValue("invalid <date> " + std::string(text.substr(0, 40)));
        if (call)
            mHandler.date(*value);
        break;
    }
    case Element::Data:
        mBytes.clear();
        if (!VLPlistScalars::decodeBase64(text, mBytes))
            failValue("invalid base64 in <data>");
        if (call)
            mHandler.data(mBytes);
        break;
    case Element::True:
    case Element::False:
        if (std::any_of(text.begin(), text.end(), [](char c) { return !isSpace(c); }))
            failValue(tagName(tag.element) + " with content");
        if (call)
            mHandler.boolean(tag.element == Element::True);
        break;
    default:
        break;
    }
    if (call)
        afterCall(false);
    afterValue();
}

// ---- handler steering

void VLPlistParser::afterCall(bool mayRequestSkip)
{
    // Only keys and container starts can be skipped; a request made in any other call is taken and
    // dropped here.
    if (!mayRequestSkip)
        mHandler.takeSkipRequest();
    if (mHandler.stopRequested())
        mStopped = true;
}

// Ends the skip of a key's value. A value nested inside it finishes at a greater depth and does
// not match.
void VLPlistParser::afterValue()
{
    if (mQuietSingleValue && mStack.size() == mQuietDepth) {
        mQuietDepth = SIZE_MAX;
        mQuietSingleValue = false;
    }
}
