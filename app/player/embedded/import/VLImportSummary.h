#pragma once

#include <QStringList>

// What one import into the embedded player's library did.
struct VLImportSummary {
    int found = 0;          // media files under the paths given
    int added = 0;          // tracks new to the library
    int known = 0;          // files the library had already
    QStringList unreadable; // files and folders that could not be read
    bool cancelled = false; // what was read before the cancel is added all the same
};
