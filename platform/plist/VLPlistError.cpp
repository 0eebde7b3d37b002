/*
 * Builds the exception's text during construction, putting any line number in front.
 */
#include "VLPlistError.h"

namespace
{

std::string describe(int line, const std::string& message)
{
    // Negative numbers, like 0, give no prefix.
    if (line <= 0)
        return message;
    return "line " + std::to_string(line) + ": " + message;
}

} // namespace

VLPlistError::VLPlistError(int line, const std::string& message)
    : std::runtime_error(describe(line, message)), mLine(line)
{
}
