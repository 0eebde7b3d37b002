/*
 * Entry points that run one fresh parser per call over a file or a string. The read functions pass
 * a tree builder as the handler to the matching stream function and take its result only after
 * parsing has returned normally.
 */
#include "VLPlistReader.h"

#include "VLPlistError.h"
#include "VLPlistParser.h"
#include "VLPlistTreeBuilder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{

// Owns the descriptor for the length of a parse and closes it even when parsing throws. If the
// open fails, the constructor throws and the destructor does not run.
class FileDescriptor
{
public:
    explicit FileDescriptor(const std::string& path)
        : mFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        if (mFd < 0)
            throw VLPlistError(0, "cannot open \"" + path + "\": " + std::strerror(errno));
        ::posix_fadvise(mFd, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    ~FileDescriptor() { ::close(mFd); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return mFd; }

private:
    int mFd;
};

} // namespace

VLPlistValue VLPlistReader::readFile(const std::string& path)
{
    VLPlistTreeBuilder builder;
    streamFile(path, builder);
    return builder.takeResult();
}

VLPlistValue VLPlistReader::readString(std::string_view xml)
{
    VLPlistTreeBuilder builder;
    streamString(xml, builder);
    return builder.takeResult();
}

void VLPlistReader::streamFile(const std::string& path, VLPlistHandler& handler)
{
    FileDescriptor file(path);
    try {
        VLPlistParser(file.get(), handler).parse();
    } catch (const VLPlistError& error) {
        // Errors without a line number gain the path here. A failed open happens before the try,
        // so its path is not added twice.
        if (error.line() > 0)
            throw;
        throw VLPlistError(0, "\"" + path + "\": " + error.what());
    }
}

void VLPlistReader::streamString(std::string_view xml, VLPlistHandler& handler)
{
    VLPlistParser(xml, handler).parse();
}
