#pragma once

#include "LFRequest.h"

#include <filesystem>
#include <string>
#include <vector>

/// The file that keeps a session's submission queue between runs.
///
/// Format: the line "plaudex-queue 1", then for each request a line
/// "<kind> <method> <URL length> <body length>" followed by the URL and body bytes and a line
/// feed. Written atomically (temporary file, fsync, rename), readable by the user only.
/// Owner thread only.
class PlaudexQueueFile
{
public:
    explicit PlaudexQueueFile(std::filesystem::path path);

    const std::filesystem::path& path() const noexcept { return filePath; }

    /// The requests kept in the file, in order; none when it is missing. A damaged file yields
    /// the requests before the damage. Request ids are left 0.
    std::vector<LFRequest> load() const;

    /// Replaces the file's contents. Throws std::system_error when it cannot be written; the
    /// previous contents then stay as they were.
    void save(const std::vector<LFRequest>& requests) const;

private:
    std::filesystem::path filePath;
};
