/*
 * Replaces a file by writing a temporary one beside it and renaming that over the target. The
 * order carries the guarantee: permissions, contents and fsync come before the rename, so the path
 * names either the old file or a complete new one. The first step that fails is remembered with
 * its errno, the later steps are skipped, and the temporary file is removed before the error is
 * thrown.
 */
#include "VLAtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace
{

[[noreturn]] void throwErrno(int error, const std::string& what)
{
    throw std::system_error(error, std::generic_category(), what);
}

// "a/b.plist" gives "a", "/b.plist" gives "/" and a bare "b.plist" gives ".", so the result can
// always be opened as a folder.
std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// The process's umask, read without changing it (umask() would race with other threads).
mode_t currentUmask()
{
    // The kernel prints the mask in octal, hence base 8. If the file or the line is absent, the
    // common 022 is assumed.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0)
            return mode_t(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    return 022;
}

bool writeAll(int fd, std::string_view bytes)
{
    // write() may take fewer bytes than offered, so the rest is offered again. A result of 0
    // counts as failure, otherwise the loop could spin forever.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(size_t(written));
    }
    return true;
}

} // namespace

void VLAtomicFileWrite(const std::string& path, std::string_view bytes)
{
    const std::string folder = folderOf(path);
    // It must be in the target's own folder, because rename() cannot cross file systems.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        throwErrno(errno, "cannot create a temporary file for \"" + path + "\"");

    struct stat existing;
    // mkostemp() creates the file as 0600, so the mode is set explicitly. With a umask of 022, a
    // new file gets 0666 & ~022 = 0644.
    const mode_t mode =
        ::stat(path.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0666 & ~currentUmask();
    int error = 0;
    std::string step;
    if (::fchmod(fd, mode) != 0)
        error = errno, step = "cannot set the permissions of";
    else if (!writeAll(fd, bytes))
        error = errno ? errno : EIO, step = "cannot write";
    else if (::fsync(fd) != 0)
        error = errno, step = "cannot sync";
    // The descriptor is closed whatever happened before. A failure here can be a delayed write
    // error, so it prevents the rename, but it does not hide an earlier error.
    if (::close(fd) != 0 && error == 0)
        error = errno, step = "cannot write";
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno, step = "cannot replace";
    if (error != 0) {
        ::unlink(temporary.c_str());
        throwErrno(error, step + " \"" + path + "\"");
    }

    // The rename is durable once the folder is synced. A folder that cannot be synced (some
    // file systems refuse) leaves the new file in place all the same.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}
