#pragma once

#include <string>
#include <string_view>

// Replaces the file at path with bytes so that a crash, a full disk or a failed write never
// leaves it half-written or empty: writes a temporary file in the same folder, syncs it, renames
// it over path and syncs the folder. A new file gets the permissions the umask allows for 0666;
// a replaced file keeps its permissions. Throws std::system_error; on failure the old file is
// untouched and the temporary file removed. Any thread may call; concurrent writers of one path
// each replace the file whole.
void VLAtomicFileWrite(const std::string& path, std::string_view bytes);
