#pragma once

#include <cstdint>
#include <plaudex/PlaudexTrack.h>
#include <string>
#include <string_view>
#include <vector>

/// Small text and value helpers of the session. Pure functions, any thread.

/// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
/// U+10FFFF).
bool isValidUTF8(std::string_view bytes);

/// The text split at every line feed; an empty text gives one empty line.
std::vector<std::string> splitLines(std::string_view text);

/// Integer value: a number truncated toward zero; a text read like a C integer (leading blanks,
/// optional sign, digits up to the first other character), 0 when it holds none.
std::int64_t integerValue(const PlaudexValue& value);

/// Floating-point value: a number as it is; a text read as a decimal number, 0 when none.
double doubleValue(const PlaudexValue& value);

/// Text form: a text as it is, a whole number in decimal, a floating-point number in its
/// shortest exact form ("3", "3.5").
std::string textForm(const PlaudexValue& value);

/// The value under `key`, or null.
const PlaudexValue* trackValue(const PlaudexTrack& track, const std::string& key);

/// Lowercase hexadecimal MD5 digest of the bytes (OpenSSL EVP).
std::string md5Hex(std::string_view bytes);

/// The handshake token: md5(md5(password) followed by the decimal timestamp).
std::string authenticationToken(std::string_view password, std::int64_t timestamp);
