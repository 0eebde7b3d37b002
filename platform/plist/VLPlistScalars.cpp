/*
 * Turns the text of property-list numbers, dates and binary data into native values and back. The
 * number and date parsers strip surrounding whitespace, work on a view of what is left and accept
 * it only when it is used up to the last character. The formatters are their counterparts, and
 * both date directions share one pair of day-count helpers whose year starts in March. Nothing is
 * kept between calls; the one output parameter is the buffer that decodeBase64 appends to.
 */
#include "VLPlistScalars.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace VLPlistScalars
{

namespace
{

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool equalsIgnoringCase(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != lower[i])
            return false;
    }
    return true;
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // January and February are counted with the previous year, which puts the leap day at the very
    // end of the shifted year.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are moved down first to get the floor; yoe
    // then stays within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Months count from March as 0, and 153 days per five months reproduces the 31/30 pattern.
    // January 1 gives (153 * 10 + 2) / 5 + 1 - 1 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 moves day 0 from 0000-03-01 to 1970-01-01.
    // For 1970-01-01, era 4 and doe 135080 give 584388 + 135080 - 719468 = 0.
    return era * 146097 + int64_t(doe) - 719468;
}

void civilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // The corrections take out the leap days before dividing by 365, so the last day of a leap
    // year does not spill into the next year. Day 0 has doe 135080, which gives 134991 / 365 =
    // 369.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // Undoes the shift to March-based years: January and February belong to the following calendar
    // year. Day 0 comes out as 369 + 1600 + 1 = 1970.
    y = int64_t(yoe) + era * 400 + (m <= 2);
}

// m must be 1 to 12, since it indexes the table; parseDate checks the month before it calls this.
unsigned daysInMonth(int64_t y, unsigned m)
{
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

int base64Digit(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

std::optional<int64_t> parseInteger(std::string_view text)
{
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        // The sign is taken off before the base is chosen, so "-0x10" reads as -16.
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // More than two characters are required, so a bare "0x" stays decimal and is refused below
    // because parsing stops at the 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return std::nullopt;
    uint64_t magnitude = 0;
    // Parsing into an unsigned type makes from_chars refuse a second minus sign, and comparing end
    // with the end of the text refuses trailing characters.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    constexpr uint64_t kMax = uint64_t(std::numeric_limits<int64_t>::max());
    if (negative) {
        // The negative range reaches one further than the positive one, so a magnitude of 2^63 is
        // allowed here.
        if (magnitude > kMax + 1)
            return std::nullopt;
        // Negating while still unsigned avoids signed overflow for 2^63, which has no positive
        // int64_t form.
        return int64_t(0 - magnitude);
    }
    if (magnitude > kMax)
        return std::nullopt;
    return int64_t(magnitude);
}

std::optional<double> parseReal(std::string_view text)
{
    text = trimmed(text);
    double sign = 1.0;
    std::string_view body = text;
    if (!body.empty() && (body.front() == '-' || body.front() == '+')) {
        // The sign is handled here because from_chars does not accept a leading '+'.
        sign = body.front() == '-' ? -1.0 : 1.0;
        body.remove_prefix(1);
    }
    if (equalsIgnoringCase(body, "nan"))
        return std::numeric_limits<double>::quiet_NaN();
    if (equalsIgnoringCase(body, "inf") || equalsIgnoringCase(body, "infinity"))
        return sign * std::numeric_limits<double>::infinity();
    // Requiring a digit or a point keeps out a second sign and the other spellings from_chars
    // knows, such as "nan(1)".
    if (body.empty() ||
        !(std::isdigit(static_cast<unsigned char>(body.front())) || body.front() == '.'))
        return std::nullopt;
    double value = 0;
    auto [end, error] =
        std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    // Tested before the range error, so an overflowing number with trailing characters is refused
    // rather than read as infinity.
    if (end != body.data() + body.size())
        return std::nullopt;
    // from_chars reports overflow and underflow with the same code and leaves value untouched.
    // "1e999" becomes infinity and "1e-999" becomes zero, each with its sign.
    if (error == std::errc::result_out_of_range) {
        const size_t exponent = body.find_first_of("eE");
        const bool tiny = exponent != std::string_view::npos && exponent + 1 < body.size() &&
                          body[exponent + 1] == '-';
        return sign * (tiny ? 0.0 : std::numeric_limits<double>::infinity());
    }
    if (error != std::errc())
        return std::nullopt;
    return sign * value;
}

std::optional<int64_t> parseDate(std::string_view text)
{
    text = trimmed(text);
    if (text.empty() || text.back() != 'Z')
        return std::nullopt;
    text.remove_suffix(1);
    // Fields: value, digits, separator before it.
    int fields[6] = {0, 1, 1, 0, 0, 0};
    static constexpr int kWidth[6] = {4, 2, 2, 2, 2, 2};
    static constexpr char kSeparator[6] = {0, '-', '-', 'T', ':', ':'};
    size_t pos = 0;
    // The text may stop after a complete field. Once a separator is read its digits must follow,
    // so "2004-Z" is refused.
    for (int i = 0; i < 6 && pos < text.size(); ++i) {
        if (i > 0) {
            if (text[pos] != kSeparator[i])
                return std::nullopt;
            ++pos;
        }
        if (text.size() - pos < size_t(kWidth[i]))
            return std::nullopt;
        int value = 0;
        for (int k = 0; k < kWidth[i]; ++k) {
            const char c = text[pos + k];
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + (c - '0');
        }
        fields[i] = value;
        pos += kWidth[i];
    }
    // Refuses text left over after the seconds, and a lone "Z", which would otherwise pass with
    // the default fields.
    if (pos != text.size() || text.empty())
        return std::nullopt;
    const int64_t year = fields[0];
    const unsigned month = unsigned(fields[1]), day = unsigned(fields[2]);
    // The month test must come first, because it guards the table lookup in daysInMonth.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return std::nullopt;
    // Second 60 admits a leap second; it comes out as the same value as the first second of the
    // next minute.
    if (fields[3] > 23 || fields[4] > 59 || fields[5] > 60)
        return std::nullopt;
    return daysFromCivil(year, month, day) * 86400 + fields[3] * 3600 + fields[4] * 60 + fields[5];
}

// Bytes decoded before an error stay in out, so a caller that gets false must discard them itself.
// Empty text succeeds and appends nothing.
bool decodeBase64(std::string_view text, std::vector<uint8_t>& out)
{
    uint32_t accumulator = 0;
    int bits = 0;
    size_t digits = 0, padding = 0;
    for (char c : text) {
        if (isSpace(c))
            continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int digit = base64Digit(c);
        if (digit < 0 || padding > 0)
            return false;
        ++digits;
        // Older bits simply shift out at the top; only the lowest bits not yet written matter, and
        // the cast below keeps eight. In "TWE=", T and W make 1238, and 1238 >> 4 is 77; E then
        // completes 97.
        accumulator = (accumulator << 6) | uint32_t(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t(accumulator >> bits));
        }
    }
    // A single digit left after full groups holds six bits, too few for a byte.
    if (digits % 4 == 1 || padding > 2)
        return false;
    // Padding may be missing, but if present it must complete a group of four: "TQ==" passes,
    // "TQ=" does not.
    return padding == 0 || (digits + padding) % 4 == 0;
}

size_t validUtf8Prefix(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        const unsigned char c = bytes[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        uint32_t codePoint, minimum;
        if ((c & 0xE0) == 0xC0) {
            length = 2, codePoint = c & 0x1F, minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, codePoint = c & 0x0F, minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, codePoint = c & 0x07, minimum = 0x10000;
        } else {
            // A continuation byte without a lead, or a byte from 0xF8 up, cannot start a sequence.
            return i;
        }
        // A sequence cut off by the end of the text is left out whole, and no byte beyond the text
        // is read.
        if (size - i < length)
            return i;
        for (size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return i;
            codePoint = (codePoint << 6) | (bytes[i + k] & 0x3F);
        }
        // The minimum for each length catches overlong forms: C0 80 decodes to 0, below 0x80.
        if (codePoint < minimum || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return i;
        i += length;
    }
    return size;
}

std::string formatInteger(int64_t value)
{
    return std::to_string(value);
}

std::string formatReal(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that round-trips; that is at most 24
    // characters for a double, so the buffer suffices.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;
    return std::string(buffer, end);
}

std::string formatDate(int64_t secondsSince1970Utc)
{
    int64_t days = secondsSince1970Utc / 86400;
    int64_t seconds = secondsSince1970Utc % 86400;
    // Division truncates toward zero, so times before 1970 need moving to the previous day. -1
    // becomes day -1 and second 86399, written as 1969-12-31T23:59:59Z.
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    int64_t year;
    unsigned month, day;
    civilFromDays(days, year, month, day);
    if (year < 0 || year > 9999)
        throw std::invalid_argument("date outside the years 0000-9999");
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(year), month, day,
                  int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
    return buffer;
}

// lineLength must be above zero, because it is the step of the line loop. Empty input gives an
// empty string, without even an indented line.
std::string encodeBase64(const std::vector<uint8_t>& bytes, std::string_view indent,
                         size_t lineLength)
{
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    encoded.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Bytes missing from the last group count as zero, and their digits are replaced by '='
        // below.
        const uint32_t chunk = uint32_t(bytes[i]) << 16 |
                               (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                               (i + 2 < bytes.size() ? uint32_t(bytes[i + 2]) : 0);
        encoded += kDigits[chunk >> 18 & 63];
        encoded += kDigits[chunk >> 12 & 63];
        encoded += i + 1 < bytes.size() ? kDigits[chunk >> 6 & 63] : '=';
        encoded += i + 2 < bytes.size() ? kDigits[chunk & 63] : '=';
    }
    std::string lines;
    for (size_t i = 0; i < encoded.size(); i += lineLength) {
        lines += indent;
        lines.append(encoded, i, lineLength);
        lines += '\n';
    }
    return lines;
}

} // namespace VLPlistScalars
