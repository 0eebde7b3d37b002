#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text forms of property-list scalars, shared by the reader and the writer. Pure functions,
// safe on any input; the parse functions return std::nullopt / false for text that is not a
// valid form. Leading and trailing XML whitespace is allowed around numbers and dates.
namespace VLPlistScalars
{

// Decimal with an optional sign, or hexadecimal "0x..."; must fit in 64 signed bits.
std::optional<int64_t> parseInteger(std::string_view text);
// Decimal or exponent form, "nan", "inf", "infinity" with an optional sign; overflow reads as
// infinity. Locale-independent.
std::optional<double> parseReal(std::string_view text);
// "YYYY-MM-DDTHH:MM:SSZ", or a prefix of it ending in "Z" ("2004Z", "2004-08-24Z", ...).
std::optional<int64_t> parseDate(std::string_view text);
// Base64 with whitespace anywhere and optional padding. Appends to out.
bool decodeBase64(std::string_view text, std::vector<uint8_t>& out);

// Length of the valid UTF-8 prefix of text (text.size() when all of it is valid). Refuses
// overlong forms, surrogates and code points beyond U+10FFFF.
size_t validUtf8Prefix(std::string_view text);

std::string formatInteger(int64_t value);
// Shortest text that reads back as the same double; "nan", "inf", "-inf".
std::string formatReal(double value);
// Throws std::invalid_argument for a date outside the years 0000-9999.
std::string formatDate(int64_t secondsSince1970Utc);
// Lines of at most lineLength characters, each starting with indent and ending in "\n".
std::string encodeBase64(const std::vector<uint8_t>& bytes, std::string_view indent,
                         size_t lineLength);

} // namespace VLPlistScalars
