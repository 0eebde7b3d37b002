/*
 * Checks that a file is replaced as a whole or not at all. Each test writes into a temporary
 * folder of its own, then looks at the contents of the target and at the number of entries in the
 * folder, which would give away a temporary file left behind. The failures are real ones, brought
 * about with a size limit, a missing folder, permissions and a folder in the way.
 */
#include "VLPlistTestSupport.h"
#include "plist/VLAtomicFile.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

size_t entriesIn(const std::string& folder)
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

// The mask keeps the permission bits with set-user-ID, set-group-ID and sticky, and drops the file
// type, so the result compares directly with a value such as 0600.
mode_t modeOf(const std::string& path)
{
    struct stat info {
    };
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

} // namespace

TEST(VLAtomicFileTests, writesANewFileAndReplacesAnOldOneKeepingItsPermissions)
{
    VLTemporaryFolder folder;
    const std::string path = folder.file("settings.plist");
    VLAtomicFileWrite(path, "first");
    EXPECT_EQ(VLReadWholeFile(path), "first");
    ::chmod(path.c_str(), 0600);
    VLAtomicFileWrite(path, "second, longer");
    EXPECT_EQ(VLReadWholeFile(path), "second, longer");
    EXPECT_EQ(modeOf(path), 0600u);
    // Empty contents are a valid write: the file stays, with length 0, and remains the only entry.
    VLAtomicFileWrite(path, "");
    EXPECT_EQ(VLReadWholeFile(path), "");
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

TEST(VLAtomicFileTests, aWriteThatFailsHalfwayLeavesTheOldFileAndNoTemporaryFile)
{
    VLTemporaryFolder folder;
    const std::string path = folder.file("settings.plist");
    VLAtomicFileWrite(path, "old contents");

    // A file-size limit makes the write fail part of the way through, as a full disk would.
    struct rlimit saved {
    };
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error the code under test can report.
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // 4096 bytes fit and the 100000 to be written do not, so the failure comes after some data has
    // been written. Only the soft limit is lowered, which is why it can be raised again
    // afterwards.
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    EXPECT_THROW(VLAtomicFileWrite(path, std::string(100000, 'n')), std::system_error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_EQ(VLReadWholeFile(path), "old contents");
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

TEST(VLAtomicFileTests, aMissingFolderIsAnError)
{
    VLTemporaryFolder folder;
    EXPECT_THROW(VLAtomicFileWrite(folder.file("missing/settings.plist"), "x"), std::system_error);
    // The missing folder is not created on the way to the error.
    EXPECT_EQ(entriesIn(folder.path()), 0u);
}

TEST(VLAtomicFileTests, aFolderThatCannotBeWrittenIsAnError)
{
    VLTemporaryFolder folder;
    const std::string path = folder.file("settings.plist");
    VLAtomicFileWrite(path, "old");
    // Permission bits do not hold root back, so the expected error would not come. The skip stands
    // before the chmod, so the folder is never left read-only by it.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    ::chmod(folder.path().c_str(), 0555);
    EXPECT_THROW(VLAtomicFileWrite(path, "new"), std::system_error);
    ::chmod(folder.path().c_str(), 0755);
    EXPECT_EQ(VLReadWholeFile(path), "old");
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

TEST(VLAtomicFileTests, aFolderInPlaceOfTheFileIsLeftAlone)
{
    VLTemporaryFolder folder;
    const std::string path = folder.file("taken");
    std::filesystem::create_directory(path);
    // The file inside makes the folder non-empty, and its contents show afterwards that the folder
    // was not touched.
    VLWriteWholeFile(path + "/inside", "kept");
    EXPECT_THROW(VLAtomicFileWrite(path, "x"), std::system_error);
    EXPECT_EQ(VLReadWholeFile(path + "/inside"), "kept");
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}
