#pragma once

#include <string_view>

class VLPlistHandler;

// A fast read of a library file in the one shape the media player writes it: the usual XML
// declaration and DOCTYPE line, <plist>, then only <dict>, <array>, <key>, <string>, <integer>,
// <real>, <date>, <data>, <true/> and <false/> with nothing but whitespace between them, texts
// with the predefined entities and character references. It makes the same handler calls as
// VLPlistReader::streamString for such a document.
//
// Anything else (comments, CDATA, processing instructions, other spellings of a tag, a fault of
// any kind) stops the scan: it then returns false, and the handler, which has had some calls
// already, must be discarded and the document read by VLPlistReader, which reads every form and
// names the fault. The handler's skipValue() and stop() requests are not honoured. Any thread.
class VLLibraryScanner
{
public:
    // `mappedFile`: the document is a private read-only mapping of a file, starting on a page;
    // the pages already scanned are then handed back as the scan goes (the file is read again
    // should they be touched), so that a large file does not stay resident while it is read.
    static bool scan(std::string_view document, VLPlistHandler& handler, bool mappedFile = false);
};
