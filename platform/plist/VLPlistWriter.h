#pragma once

#include "VLPlistValue.h"

#include <string>

// Writes XML property lists in the media player's own layout: the XML declaration and DOCTYPE
// lines, tab indentation, a key and its scalar value on one line, "&", "<" and ">" written as
// character references, <data> as base64 lines of 72 characters.
class VLPlistWriter
{
public:
    // Throws std::invalid_argument for a value the format cannot hold: a string or key that is
    // not UTF-8 or contains NUL, a date outside the years 0000-9999.
    static std::string write(const VLPlistValue& value);
    // write() then VLAtomicFileWrite(): the file is replaced whole or not at all.
    // Throws std::system_error (and std::invalid_argument as write()).
    static void writeFile(const std::string& path, const VLPlistValue& value);

    // The pieces of write(), for a writer that streams a large document part by part: the lines
    // before and after the root value, and one value or one dictionary entry (key and value) at
    // nesting `depth` (1 for what the root holds), each with its indentation and line end.
    static std::string header();
    static std::string footer();
    static void appendValue(std::string& out, const VLPlistValue& value, size_t depth);
    static void appendEntry(std::string& out, const std::string& key, const VLPlistValue& value,
                            size_t depth);
};
