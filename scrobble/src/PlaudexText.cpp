/*
 * Turns loosely typed track values into integers, doubles and text, and makes the digests for the
 * handshake. The value functions look at which alternative a PlaudexValue holds and pass a text on
 * to the private parsers, which answer with 0 or the nearest limit where a text or number does not
 * fit. Nothing here keeps state between calls.
 */
#include "PlaudexText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <openssl/evp.h>
#include <stdexcept>

namespace
{

std::string_view skipBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' ||
                             text.front() == '\r' || text.front() == '\f' || text.front() == '\v'))
        text.remove_prefix(1);
    return text;
}

// Casting a double outside the int64 range is undefined, so NaN and the extremes are settled
// before the cast. The bound 9.2e18 lies a little below 2^63 (about 9.223e18), so values between
// the two also become the limit.
std::int64_t truncated(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9.2e18)
        return std::numeric_limits<std::int64_t>::max();
    if (value <= -9.2e18)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

std::int64_t integerOfText(std::string_view text)
{
    text = skipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        const int digit = c - '0';
        // Checked before multiplying, since signed overflow is undefined. A value of
        // 922337203685477580 still takes the digit 7 but not 8; from there the result stays at the
        // limit, or at the minimum for a negative text.
        if (value > (limit - digit) / 10)
            return negative ? std::numeric_limits<std::int64_t>::min() : limit;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

double doubleOfText(std::string_view text)
{
    text = skipBlanks(text);
    // from_chars accepts a minus but neither a leading plus nor blanks, so both are removed first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Characters after the number are ignored ("3.5x" gives 3.5); a number outside double's range
    // gives 0.
    return result.ec == std::errc() ? value : 0.0;
}

} // namespace

bool isValidUTF8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        std::uint32_t code = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // The sequence would run past the end of the bytes: a lone C3 as the last byte fails here,
        // before it is read further.
        if (i + extra >= bytes.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by the number of continuation bytes: the smallest code that needs that many. C0
        // 80 decodes to 0, below 0x80, and is refused as overlong.
        static constexpr std::uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const auto end = text.find('\n', start);
        if (end == std::string_view::npos) {
            // What follows the last line feed is a line even when empty: "a\n" gives "a" and "".
            lines.emplace_back(text.substr(start));
            return lines;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::int64_t integerValue(const PlaudexValue& value)
{
    if (const auto* text = std::get_if<std::string>(&value))
        return integerOfText(*text);
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return *number;
    return truncated(std::get<double>(value));
}

double doubleValue(const PlaudexValue& value)
{
    if (const auto* text = std::get_if<std::string>(&value))
        return doubleOfText(*text);
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return static_cast<double>(*number);
    return std::get<double>(value);
}

std::string textForm(const PlaudexValue& value)
{
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return std::to_string(*number);
    // to_chars writes no terminating zero, so the length comes from result.ptr. The shortest form
    // of a double takes at most 24 characters.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(value));
    return std::string(buffer, result.ptr);
}

const PlaudexValue* trackValue(const PlaudexTrack& track, const std::string& key)
{
    const auto found = track.find(key);
    // Points into the track, so it must not outlive the track or the entry.
    return found == track.end() ? nullptr : &found->second;
}

std::string md5Hex(std::string_view bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 digest unavailable");
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 0x0F];
    }
    return text;
}

std::string authenticationToken(std::string_view password, std::int64_t timestamp)
{
    // The inner digest goes in as its 32 hexadecimal characters, not as 16 raw bytes. The
    // timestamp must be the one given to handshakeURL, because the server computes the same digest
    // from it.
    return md5Hex(md5Hex(password) + std::to_string(timestamp));
}
