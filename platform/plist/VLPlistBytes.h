#pragma once

#include "VLPlistLimits.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Byte classes and word-at-a-time scans shared by the parser's files.
namespace VLPlistBytes
{

// One piece of markup or text may span at most this many bytes of input.
constexpr size_t kPieceLimit = kVLPlistMaxValueBytes + 1024;

inline bool isSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

struct NameChars {
    bool table[257] = {}; // indexed by byte + 1, so that -1 (end of input) is no name byte
    constexpr NameChars()
    {
        for (int c = 0; c < 256; ++c)
            table[c + 1] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == ':' ||
                           c >= 0x80;
    }
};
inline constexpr NameChars kNameChars;

inline bool isNameChar(int c)
{
    return kNameChars.table[c + 1];
}

// Eight bytes at a time: does the word hold a byte that stops the fast path of text
// ('&', CR, NUL or a byte >= 0x80)?
inline bool hasSpecialByte(uint64_t word)
{
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    auto hasZero = [](uint64_t v) { return (v - kOnes) & ~v & kHigh; };
    return (word & kHigh) | hasZero(word) | hasZero(word ^ (kOnes * '&')) |
           hasZero(word ^ (kOnes * '\r'));
}

// Number of '\n' bytes in [begin, end).
inline int64_t countNewlines(const char* begin, const char* end)
{
    constexpr uint64_t kLow = 0x7F7F7F7F7F7F7F7Full, kNewlines = 0x0A0A0A0A0A0A0A0Aull;
    int64_t count = 0;
    const char* p = begin;
    for (; end - p >= 8; p += 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        word ^= kNewlines; // newline bytes become zero
        const uint64_t zeroBytes = ~(((word & kLow) + kLow) | word | kLow);
        count += int64_t(((zeroBytes >> 7) * 0x0101010101010101ull) >> 56); // sum of the flags
    }
    for (; p < end; ++p)
        count += *p == '\n';
    return count;
}

} // namespace VLPlistBytes
