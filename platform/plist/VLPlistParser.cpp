/*
 * Drives the parse and supplies the input window, the lookahead and the error positions the
 * parsing steps rely on. The window runs from mBase to mLim, with mCur at the next unread byte;
 * lookahead is given as offsets from mCur. When lookahead passes mLim, refill() drops the consumed
 * bytes, may move the rest and reads more, so a pointer into the window is good only until the
 * next refill, while an offset from mCur survives it. A document already in memory uses the same
 * code with mEof set from the start.
 */
#include "VLPlistParser.h"

#include "VLPlistBytes.h"
#include "VLPlistError.h"
#include "VLPlistHandler.h"
#include "VLPlistLimits.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>

using namespace VLPlistBytes;

// The window is the caller's own memory, not a copy, so the document must outlive the parse.
VLPlistParser::VLPlistParser(std::string_view document, VLPlistHandler& handler)
    : mHandler(handler), mBase(document.data()), mCur(document.data()),
      mLim(document.data() + document.size()), mEof(true)
{
}

// The window starts empty, so the first lookahead triggers a read. The buffer has at least one
// byte because refill() grows it by doubling, and doubling 0 would never make room.
VLPlistParser::VLPlistParser(int fd, VLPlistHandler& handler, size_t bufferSize)
    : mHandler(handler), mFd(fd), mStorage(std::max<size_t>(bufferSize, 1)), mBase(mStorage.data()),
      mCur(mStorage.data()), mLim(mStorage.data()), mEof(false)
{
}

void VLPlistParser::parse()
{
    mHandler.clearRequests();
    readProlog();
    readBody();
    if (!mStopped)
        readEpilog();
}

// ---- input window

int VLPlistParser::atSlow(size_t offset)
{
    // One read may bring fewer bytes than needed, hence the loop. The limit is checked before each
    // refill, which bounds how far the buffer can grow.
    while (offset >= size_t(mLim - mCur)) {
        if (offset >= kPieceLimit)
            fail(mCur, "element or markup longer than " + std::to_string(kVLPlistMaxValueBytes) +
                           " bytes");
        if (!refill())
            return -1;
    }
    // The cast keeps bytes from 0x80 up positive, so that none can be mistaken for the -1 that
    // marks the end of input.
    return static_cast<unsigned char>(mCur[offset]);
}

const char* VLPlistParser::find(char c, size_t from)
{
    for (;;) {
        if (from < size_t(mLim - mCur)) {
            const void* hit = std::memchr(mCur + from, c, size_t(mLim - mCur) - from);
            if (hit)
                return static_cast<const char*>(hit);
        }
        // Bytes already searched are not searched again after the refill; the offset stays right
        // because refill() keeps everything from mCur on.
        from = std::max(from, size_t(mLim - mCur));
        if (from >= kPieceLimit)
            fail(mCur, "element or markup longer than " + std::to_string(kVLPlistMaxValueBytes) +
                           " bytes");
        if (!refill())
            return nullptr;
    }
}

size_t VLPlistParser::findSequence(std::string_view sequence, size_t from)
{
    for (;;) {
        const char* hit = find(sequence.front(), from);
        if (!hit)
            return std::string_view::npos;
        // Kept as an offset because startsWith() may refill and leave the pointer dangling.
        // Looking for "-->" in "a--->", offset 1 fails on its third byte, the search resumes at 2,
        // and 2 is returned.
        const size_t offset = size_t(hit - mCur);
        if (startsWith(sequence, offset))
            return offset;
        from = offset + 1;
    }
}

bool VLPlistParser::startsWith(std::string_view prefix, size_t offset)
{
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (at(offset + i) != static_cast<unsigned char>(prefix[i]))
            return false;
    }
    return true;
}

bool VLPlistParser::refill()
{
    if (mEof)
        return false;
    // The consumed bytes are about to be dropped, so their newlines are added to the total now;
    // lineAt() depends on it.
    mLinesBefore += countNewlines(mBase, mCur);
    const size_t kept = size_t(mLim - mCur);
    // Doubling when more than half is still unread ensures free space for the read below, since a
    // read of zero bytes would look like the end of the file. With 4096 bytes, 3000 unread ones
    // cause growth to 8192, while 1000 are just moved to the front.
    if (kept * 2 > mStorage.size()) {
        std::vector<char> larger(mStorage.size() * 2);
        std::memcpy(larger.data(), mCur, kept);
        mStorage.swap(larger);
    } else if (kept > 0) {
        std::memmove(mStorage.data(), mCur, kept);
    }
    char* data = mStorage.data();
    // The window is made valid before reading, so the unread bytes stay usable if the read meets
    // the end of the file.
    mBase = mCur = data;
    mLim = data + kept;
    for (;;) {
        const ssize_t count = ::read(mFd, data + kept, mStorage.size() - kept);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw VLPlistError(0, std::string("cannot read the file: ") + std::strerror(errno));
        if (count == 0) {
            mEof = true;
            return false;
        }
        mLim = data + kept + count;
        return true;
    }
}

void VLPlistParser::skipSpace()
{
    for (;;) {
        while (mCur < mLim && isSpace(*mCur))
            ++mCur;
        // The window ran out within the space, so more may follow after a refill; at the end of
        // input mCur is left equal to mLim.
        if (mCur < mLim || !refill())
            return;
    }
}

// ---- errors

void VLPlistParser::fail(const char* at, const std::string& message) const
{
    throw VLPlistError(lineAt(at), message);
}

int VLPlistParser::lineAt(const char* at) const
{
    // Compared as integers because the pointer may come from a buffer that a refill has since
    // replaced, and ordering pointers into different arrays is not defined. Such a pointer is
    // taken as the end of the window.
    const auto address = reinterpret_cast<uintptr_t>(at);
    if (address < reinterpret_cast<uintptr_t>(mBase) || address > reinterpret_cast<uintptr_t>(mLim))
        at = mLim;
    // With 10 newlines already dropped and 2 in the window before the position, the line is 10 + 2
    // + 1 = 13.
    const int64_t line = mLinesBefore + countNewlines(mBase, at) + 1;
    return int(std::min<int64_t>(line, INT_MAX));
}

std::string VLPlistParser::tagName(Element element) const
{
    switch (element) {
    case Element::Plist:
        return "<plist>";
    case Element::Dict:
        return "<dict>";
    case Element::Array:
        return "<array>";
    case Element::Key:
        return "<key>";
    case Element::String:
        return "<string>";
    case Element::Integer:
        return "<integer>";
    case Element::Real:
        return "<real>";
    case Element::True:
        return "<true>";
    case Element::False:
        return "<false>";
    case Element::Date:
        return "<date>";
    case Element::Data:
        return "<data>";
    case Element::Unknown:
        break;
    }
    return "<?>";
}

std::string VLPlistParser::textSample(size_t offset, size_t length)
{
    std::string sample;
    // Only what is already in the window: a sample never moves it.
    for (size_t i = 0; i < length && offset + i < size_t(mLim - mCur); ++i) {
        const int c = static_cast<unsigned char>(mCur[offset + i]);
        if (c == '\n' || c == '\r')
            break;
        sample += c >= 0x20 && c < 0x7F ? char(c) : '?';
    }
    return "\"" + sample + "\"";
}
