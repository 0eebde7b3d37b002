#pragma once

#include "VLImportSummary.h"

#include <QStringList>
#include <functional>
#include <memory>

class VLEmbeddedPlayer;
class VLMainThread;

// Reads files and folders into the embedded player's library: a worker thread finds the media
// files, leaves out those the library has, reads the others' tags (on one thread a core, four at
// most) and hands the new tracks to the main thread in batches (the first after 50 files, each
// later one half as large as what was read before it), where each is added and the library
// saved, so that the browser shows the albums while the rest is read. Progress is reported every
// few files and logged every thousand
// ("1,234 of 8,000 files"); unreadable files are logged, counted and listed, never fatal.
// Main thread only; the player outlives the import.
class VLLibraryImport
{
public:
    // Files read so far of those to read; first (0, total) once the folders have been searched.
    using Progress = std::function<void(int done, int total)>;
    using Finished = std::function<void(const VLImportSummary&)>;

    VLLibraryImport(VLEmbeddedPlayer& player, VLMainThread& mainThread);
    // Cancels a running import and waits for its worker; nothing more is added then.
    ~VLLibraryImport();
    VLLibraryImport(const VLLibraryImport&) = delete;
    VLLibraryImport& operator=(const VLLibraryImport&) = delete;

    // Starts reading `paths`; false (and nothing starts) while an import runs or when the player
    // does not run. `progress` and `finished` are called on the main thread.
    bool start(const QStringList& paths, Progress progress, Finished finished);
    // Stops reading soon; what was read is still added and `finished` is called.
    void cancel();
    bool isRunning() const;

    struct Shared;

private:
    std::shared_ptr<Shared> mShared;
};
