/*
 * Gives the tests scratch folders, whole-file reading and writing in binary mode, and the place of
 * the sample libraries. The samples' default folder is relative, so it depends on the directory
 * the tests run in.
 */
#include "VLPlistTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

VLTemporaryFolder::VLTemporaryFolder()
{
    // mkdtemp replaces the six X's in place, so it needs a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "vl-plist-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    mPath = pattern;
}

VLTemporaryFolder::~VLTemporaryFolder()
{
    // A destructor must not throw, so errors are dropped. The owner's rights are added back first
    // because a test may have taken them away, and the contents could then not be removed.
    std::error_code ignored;
    std::filesystem::permissions(mPath, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(mPath, ignored);
}

std::string VLLibrarySamplesFolder()
{
    const char* shared = std::getenv("VL_SHARED_DIR");
    const std::string folder = std::string(shared ? shared : "../shared") + "/library-samples";
    return std::filesystem::is_directory(folder) ? folder : std::string();
}

std::string VLReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void VLWriteWholeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}
