#pragma once

#include <string>
#include <string_view>

/// Escapes a UTF-8 text for a query or form value: every byte except the ASCII letters, the
/// digits and ! $ ' ( ) * , - . / : ; @ _ ~ becomes "%" and two uppercase hexadecimal digits.
/// "AC/DC & Friends" gives "AC/DC%20%26%20Friends", "1+1=2?" gives "1%2B1%3D2%3F".
std::string urlReadyString(std::string_view text);

/// The URL with the value of its "a" query field (the handshake's authentication token) replaced
/// by "hidden", for messages that may be logged or shown.
std::string urlWithoutToken(std::string_view url);
