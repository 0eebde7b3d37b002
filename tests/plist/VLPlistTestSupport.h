#pragma once

#include <string>

// A fresh folder under the system's temporary folder, removed with its contents on destruction.
class VLTemporaryFolder
{
public:
    VLTemporaryFolder();
    ~VLTemporaryFolder();
    VLTemporaryFolder(const VLTemporaryFolder&) = delete;
    VLTemporaryFolder& operator=(const VLTemporaryFolder&) = delete;

    const std::string& path() const { return mPath; }
    std::string file(const std::string& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};

// The real library files (VL_SHARED_DIR/library-samples), or "" when they are not there.
std::string VLLibrarySamplesFolder();

std::string VLReadWholeFile(const std::string& path);
void VLWriteWholeFile(const std::string& path, const std::string& bytes);
