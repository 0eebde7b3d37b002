#pragma once

#include <stdexcept>
#include <string>

// A property list that cannot be read: malformed, refused as unsafe, or not readable from disk.
// what() names the line, e.g. "line 655: mismatched closing tag </array>, expected </dict>";
// line() is 0 when the error has no line (the file could not be opened or read).
class VLPlistError : public std::runtime_error
{
public:
    VLPlistError(int line, const std::string& message);

    int line() const noexcept { return mLine; }

private:
    int mLine;
};
