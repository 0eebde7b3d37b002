#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

// Receives a property list as it is read, element by element (VLPlistReader::streamFile).
//
// Calls arrive in document order: beginDict(), then key() and one value per entry, then
// endDict(); beginArray(), its values, endArray(). Text and bytes passed in are valid only for
// the duration of the call; entities are already decoded and line ends normalized to "\n".
// Dates are seconds since 1970-01-01 00:00:00 UTC. Calls come on the thread that started the
// read.
//
// From inside a call the handler may steer the read:
// - skipValue() in key(): no calls at all for that key's value;
//   skipValue() in beginDict()/beginArray(): no calls for the container's contents, but its
//   endDict()/endArray() still comes. Skipped parts are still read and checked, so a malformed
//   file fails the same way whether or not parts of it are skipped.
// - stop(): the read ends successfully right after this call returns; the rest of the file is
//   neither read nor checked.
//
// When the read throws a VLPlistError, the calls made so far described a file that turned out
// to be malformed: the handler must discard everything it built from them.
class VLPlistHandler
{
public:
    virtual ~VLPlistHandler() = default;

    virtual void beginDict() {}
    virtual void key(std::string_view) {}
    virtual void endDict() {}
    virtual void beginArray() {}
    virtual void endArray() {}
    virtual void string(std::string_view) {}
    virtual void integer(int64_t) {}
    virtual void real(double) {}
    virtual void boolean(bool) {}
    virtual void date(int64_t) {}
    virtual void data(std::span<const uint8_t>) {}

    // Used by the reader: it clears both flags when a read starts and reads them after each call.
    bool takeSkipRequest() noexcept { return std::exchange(mSkipRequested, false); }
    bool stopRequested() const noexcept { return mStopRequested; }
    void clearRequests() noexcept { mSkipRequested = mStopRequested = false; }

protected:
    void skipValue() noexcept { mSkipRequested = true; }
    void stop() noexcept { mStopRequested = true; }

private:
    bool mSkipRequested = false;
    bool mStopRequested = false;
};
