#pragma once

#include "VLEmbeddedLibrarySnapshot.h"

#include <QString>
#include <functional>
#include <memory>

class VLMainThread;

// Writes the embedded player's library file on a worker thread, one save at a time, and hands
// the outcome back to the main thread through VLMainThread. Main thread only; the worker touches
// nothing but the snapshot it was given and the file.
class VLEmbeddedLibrarySaver
{
public:
    // Told on the main thread how a save ended: an empty text, or what went wrong.
    using Done = std::function<void(const QString& error)>;

    explicit VLEmbeddedLibrarySaver(VLMainThread& mainThread);
    // Waits for a save in progress to reach the disk; its outcome is not handed over.
    ~VLEmbeddedLibrarySaver();
    VLEmbeddedLibrarySaver(const VLEmbeddedLibrarySaver&) = delete;
    VLEmbeddedLibrarySaver& operator=(const VLEmbeddedLibrarySaver&) = delete;

    // Starts writing `snapshot` to `path` (its folder made when missing), replacing the file
    // atomically. Nothing may be in progress (busy()). `done` may start the next save.
    void start(QString path, VLEmbeddedLibrarySnapshot snapshot, Done done);
    // A save was started and its outcome not yet handed over.
    bool busy() const { return mJob != nullptr; }
    // Blocks until no save is in progress, handing over each outcome at once (a save that `done`
    // starts is waited for too); the hand-off queued on the main thread then finds nothing to do.
    void wait();

private:
    struct Job;
    // Joins `job`'s worker and hands its outcome over, unless it is not the save in progress.
    void finish(std::shared_ptr<Job> job);

    VLMainThread& mMainThread;
    std::shared_ptr<Job> mJob;
};
