/*
 * Escapes text for URLs and form bodies, and masks the authentication token in a URL. Both
 * functions build a new string and leave their input untouched.
 */
#include "LFURLAdditions.h"

namespace
{

bool passesUnchanged(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    // The URL-escaping set leaves & + = ? alone too; they are then escaped separately, which
    // comes to the same as escaping them here.
    switch (c) {
    case '!':
    case '$':
    case '\'':
    case '(':
    case ')':
    case '*':
    case ',':
    case '-':
    case '.':
    case '/':
    case ':':
    case ';':
    case '@':
    case '_':
    case '~':
        return true;
    default:
        return false;
    }
}

} // namespace

std::string urlReadyString(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (passesUnchanged(c)) {
            escaped += ch;
        } else {
            escaped += '%';
            // The high four bits give the first digit and the low four the second, so a space
            // (0x20) becomes "%20". The byte must be unsigned here: a negative char would index
            // outside the table.
            escaped += hex[c >> 4];
            escaped += hex[c & 0x0F];
        }
    }
    return escaped;
}

std::string urlWithoutToken(std::string_view url)
{
    std::string out(url);
    const auto query = out.find('?');
    if (query == std::string::npos)
        return out;
    // Goes field by field so that "a=" matches at the start of a field and not inside another:
    // "?hs=true&a=12&t=5" becomes "?hs=true&a=hidden&t=5".
    std::size_t field = query + 1;
    while (field < out.size()) {
        std::size_t end = out.find('&', field);
        if (end == std::string::npos)
            end = out.size();
        if (out.compare(field, 2, "a=") == 0) {
            out.replace(field + 2, end - field - 2, "hidden");
            break;
        }
        field = end + 1;
    }
    return out;
}
