#pragma once

#include "VLPlistValue.h"

#include <string>
#include <string_view>

class VLPlistHandler;

// Reads XML property lists (format 1.0, UTF-8). Safe on any input: DTDs are never processed or
// fetched, only the predefined entities and character references are expanded, and nesting and
// single values are bounded (VLPlistLimits.h). Every function throws VLPlistError, naming the
// line, for a malformed or refused document and for a file that cannot be read; no partial
// result is returned. Reentrant: any thread may call, with its own handler.
class VLPlistReader
{
public:
    // The whole document as a tree. The file is read through a bounded buffer.
    static VLPlistValue readFile(const std::string& path);
    static VLPlistValue readString(std::string_view xml);

    // One call of handler per element (VLPlistHandler.h), with no tree. Memory use is bounded by
    // the largest single value, not by the file's size.
    static void streamFile(const std::string& path, VLPlistHandler& handler);
    static void streamString(std::string_view xml, VLPlistHandler& handler);
};
