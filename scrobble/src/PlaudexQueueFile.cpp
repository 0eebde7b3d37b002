/*
 * Keeps queued requests in a file so that they outlast the process. Saving writes the whole queue
 * to a temporary file, flushes it and renames it over the old one, so a reader finds either the
 * old or the new contents. Loading reads the same length-prefixed records back and stops at the
 * first one that does not fit the format.
 */
#include "PlaudexQueueFile.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace
{

constexpr const char* header = "plaudex-queue 1";
// A longer field (over 1048576 bytes) is treated as damage on loading, before memory is set aside
// for it.
constexpr std::size_t largestField = 1 << 20;

const char* kindName(LFRequest::Kind kind)
{
    switch (kind) {
    case LFRequest::Kind::Handshake:
        return "handshake";
    case LFRequest::Kind::NowPlaying:
        return "nowplaying";
    case LFRequest::Kind::Submission:
        break;
    }
    return "submission";
}

// Returns false for an unknown name and leaves the kind as it was; load() takes that as damage.
bool kindFromName(const std::string& name, LFRequest::Kind& kind)
{
    if (name == "handshake")
        kind = LFRequest::Kind::Handshake;
    else if (name == "nowplaying")
        kind = LFRequest::Kind::NowPlaying;
    else if (name == "submission")
        kind = LFRequest::Kind::Submission;
    else
        return false;
    return true;
}

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path)
{
    throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

void writeAll(int fd, const std::string& bytes, const std::filesystem::path& path)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        // A write may take fewer bytes than asked, so the loop goes on from where it stopped. A
        // call interrupted by a signal is simply repeated.
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            fail("cannot write", path);
        }
        written += static_cast<std::size_t>(count);
    }
}

} // namespace

PlaudexQueueFile::PlaudexQueueFile(std::filesystem::path path) : filePath(std::move(path)) {}

std::vector<LFRequest> PlaudexQueueFile::load() const
{
    std::vector<LFRequest> requests;
    std::ifstream in(filePath, std::ios::binary);
    // A file that cannot be opened counts as an empty queue, which is the normal case on a first
    // run.
    if (!in)
        return requests;
    std::string line;
    if (!std::getline(in, line) || line != header)
        return requests;
    while (std::getline(in, line)) {
        // The lengths on this line say how many bytes follow, so a URL or body may itself contain
        // line feeds. After "submission POST 30 5" come 30 bytes of URL, 5 of body and a line
        // feed.
        std::istringstream fields(line);
        std::string kind;
        LFRequest request;
        std::size_t urlLength = 0;
        std::size_t bodyLength = 0;
        if (!(fields >> kind >> request.method >> urlLength >> bodyLength) ||
            !kindFromName(kind, request.kind) ||
            (request.method != "GET" && request.method != "POST") || urlLength > largestField ||
            bodyLength > largestField)
            break;
        request.url.resize(urlLength);
        request.body.resize(bodyLength);
        char end = 0;
        // The closing line feed confirms that the lengths matched the data and leaves the stream
        // at the next record. A record cut short is dropped, and the ones before it are kept.
        if (!in.read(request.url.data(), static_cast<std::streamsize>(urlLength)) ||
            !in.read(request.body.data(), static_cast<std::streamsize>(bodyLength)) ||
            !in.get(end) || end != '\n')
            break;
        requests.push_back(std::move(request));
    }
    return requests;
}

void PlaudexQueueFile::save(const std::vector<LFRequest>& requests) const
{
    std::string contents = std::string(header) + "\n";
    for (const auto& request : requests) {
        contents += std::string(kindName(request.kind)) + " " + request.method + " " +
                    std::to_string(request.url.size()) + " " + std::to_string(request.body.size()) +
                    "\n";
        contents += request.url + request.body + "\n";
    }

    // A bare file name has no parent path; "." gives the calls below a real directory to work
    // with.
    const auto directory =
        filePath.has_parent_path() ? filePath.parent_path() : std::filesystem::path(".");
    std::filesystem::create_directories(directory);
    // The temporary file sits beside the target because rename() can replace a file atomically
    // only within one file system.
    const auto temporary = std::filesystem::path(filePath.string() + ".tmp");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        fail("cannot create", temporary);
    try {
        writeAll(fd, contents, temporary);
        // The data must reach the disk before the rename; otherwise a crash could leave the final
        // name on an incomplete file.
        if (::fsync(fd) != 0)
            fail("cannot flush", temporary);
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        // The caller gets the original error, and the queue file has not been touched at this
        // point.
        throw;
    }
    if (::close(fd) != 0) {
        ::unlink(temporary.c_str());
        fail("cannot close", temporary);
    }
    if (::rename(temporary.c_str(), filePath.c_str()) != 0) {
        ::unlink(temporary.c_str());
        fail("cannot replace", filePath);
    }
    // Flushing the directory makes the rename itself last through a crash. Errors here are
    // ignored, as the new contents are already in place.
    const int directoryFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directoryFd >= 0) {
        ::fsync(directoryFd);
        ::close(directoryFd);
    }
}
