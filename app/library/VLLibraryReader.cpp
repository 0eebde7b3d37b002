/*
 * Both entry points stream a property list through a fresh handler and then pass it to finish(),
 * which checks the root and takes the result.
 */
#include "VLLibraryReader.h"

#include "VLLibraryHandler.h"
#include "plist/VLPlistReader.h"

#include <stdexcept>

namespace
{

VLLibraryReader::Result finish(VLLibraryHandler& handler)
{
    // Checked after streaming, since the handler learns the root's type from the parse events.
    if (!handler.rootIsDictionary())
        throw std::runtime_error("the property list's root is not a dictionary");
    return handler.takeResult();
}

} // namespace

VLLibraryReader::Result VLLibraryReader::readFile(const std::string& path)
{
    VLLibraryHandler handler;
    VLPlistReader::streamFile(path, handler);
    return finish(handler);
}

VLLibraryReader::Result VLLibraryReader::readString(std::string_view xml)
{
    VLLibraryHandler handler;
    VLPlistReader::streamString(xml, handler);
    return finish(handler);
}
