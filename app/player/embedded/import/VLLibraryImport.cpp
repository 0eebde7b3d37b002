#include "VLLibraryImport.h"

#include "VLMediaFolderScan.h"
#include "VLTagReader.h"
#include "log/VLLog.h"
#include "player/VLScriptingError.h"
#include "player/embedded/VLEmbeddedPlayer.h"
#include "thread/VLMainThread.h"

#include <QLocale>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace
{

constexpr int kProgressEvery = 50; // files between two progress reports
constexpr int kLogEvery = 1000;    // files between two progress lines in the log
constexpr unsigned kMaxReaders = 4;
// The files read go to the library in batches: the first ones soon, the later ones half as many
// as were read before them, so that the library is saved (and read by the browser) a few dozen
// times at most, however many files there are.
constexpr int kFirstBatch = 50;

QString count(int number)
{
    return QLocale(QLocale::English).toString(number);
}

} // namespace

struct VLLibraryImport::Shared : std::enable_shared_from_this<Shared> {
    Shared(VLEmbeddedPlayer& p, VLMainThread& t) : player(p), mainThread(t) {}

    // Worker: reads `paths`, leaving out the files whose paths are in `known`.
    void run(const QStringList& paths, const QSet<QString>& known);
    // Worker: reads files[from, to) on several threads; a file that cannot be read stays none.
    std::vector<std::optional<VLEmbeddedTrackData>> readAll(const QStringList& files, int from,
                                                            int to);
    void reportProgress(int done, int total);
    // Main thread: adds a batch of what the worker read.
    void add(std::vector<VLEmbeddedTrackData> tracks);
    // Main thread: adds the last batch and tells the caller.
    void finish(std::vector<VLEmbeddedTrackData> tracks, VLImportSummary summary);

    VLEmbeddedPlayer& player;
    VLMainThread& mainThread;
    std::atomic<bool> cancelled{false};
    std::thread worker;
    std::atomic<int> done{0}; // files read, of all batches
    bool running = false;     // main thread
    int added = 0;            // main thread: tracks the batches added so far
    Progress progress;
    Finished finished;
};

VLLibraryImport::VLLibraryImport(VLEmbeddedPlayer& player, VLMainThread& mainThread)
    : mShared(std::make_shared<Shared>(player, mainThread))
{
}

VLLibraryImport::~VLLibraryImport()
{
    mShared->cancelled = true;
    if (mShared->worker.joinable())
        mShared->worker.join();
}

bool VLLibraryImport::start(const QStringList& paths, Progress progress, Finished finished)
{
    if (mShared->running || !mShared->player.isRunning())
        return false;
    if (mShared->worker.joinable())
        mShared->worker.join(); // the last one has finished: its hand-over ran
    mShared->running = true;
    mShared->cancelled = false;
    mShared->done = 0;
    mShared->added = 0;
    mShared->progress = std::move(progress);
    mShared->finished = std::move(finished);
    VLLogf(2, QStringLiteral("Adding to Library: %@"), paths.join(QStringLiteral(", ")));
    mShared->worker =
        std::thread([shared = mShared.get(), paths, known = mShared->player.locationKeys()] {
            shared->run(paths, known);
        });
    return true;
}

void VLLibraryImport::cancel()
{
    mShared->cancelled = true;
}

bool VLLibraryImport::isRunning() const
{
    return mShared->running;
}

void VLLibraryImport::Shared::run(const QStringList& paths, const QSet<QString>& known)
{
    VLImportSummary summary;
    QStringList files = VLScanMediaFiles(paths, cancelled, summary.unreadable);
    summary.found = int(files.size());
    files.removeIf([&](const QString& path) { return known.contains(path); });
    summary.known = summary.found - int(files.size());

    const int total = int(files.size());
    reportProgress(0, total);
    std::vector<VLEmbeddedTrackData> tracks;
    for (int from = 0; from < total && !cancelled;) {
        const int to = std::min(total, from + std::max(kFirstBatch, from / 2));
        auto read = readAll(files, from, to);
        for (int i = from; i < to; ++i) {
            if (auto& track = read[i - from])
                tracks.push_back(std::move(*track));
            else if (!cancelled)
                summary.unreadable.append(files[i]);
        }
        from = to;
        if (from < total && !cancelled && !tracks.empty())
            mainThread.perform(
                [weak = weak_from_this(), batch = std::exchange(tracks, {})]() mutable {
                    if (auto shared = weak.lock())
                        shared->add(std::move(batch));
                },
                false);
    }
    summary.cancelled = cancelled;
    mainThread.perform(
        [weak = weak_from_this(), tracks = std::move(tracks), summary]() mutable {
            if (auto shared = weak.lock()) // gone: the import was dropped, nothing more is added
                shared->finish(std::move(tracks), summary);
        },
        false);
}

std::vector<std::optional<VLEmbeddedTrackData>>
VLLibraryImport::Shared::readAll(const QStringList& files, int from, int to)
{
    const int total = int(files.size());
    std::vector<std::optional<VLEmbeddedTrackData>> read(size_t(to - from));
    std::atomic<int> next{from};
    auto reader = [&] {
        for (int i = next++; i < to && !cancelled; i = next++) {
            read[size_t(i - from)] = VLTagReader::read(files[i]);
            const int finished = ++done;
            if (finished % kProgressEvery == 0 || finished == total)
                reportProgress(finished, total);
        }
    };
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxReaders);
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < count && to - from > kProgressEvery; ++i)
        helpers.emplace_back(reader);
    reader();
    for (auto& helper : helpers)
        helper.join();
    return read;
}

void VLLibraryImport::Shared::reportProgress(int done, int total)
{
    if (done > 0 && (done % kLogEvery == 0 || done == total))
        VLLogf(2, QStringLiteral("Adding to Library: %@ of %@ files"), count(done), count(total));
    mainThread.perform(
        [weak = weak_from_this(), done, total] {
            auto shared = weak.lock();
            if (shared && shared->running && shared->progress)
                shared->progress(done, total);
        },
        false);
}

void VLLibraryImport::Shared::add(std::vector<VLEmbeddedTrackData> tracks)
{
    try {
        added += player.addTracks(std::move(tracks));
    } catch (const VLScriptingError& error) { // the player quit meanwhile
        VLLog(0, error.description());
    }
}

void VLLibraryImport::Shared::finish(std::vector<VLEmbeddedTrackData> tracks,
                                     VLImportSummary summary)
{
    running = false;
    add(std::move(tracks));
    summary.added = added;
    for (const QString& path : summary.unreadable)
        VLLogf(1, QStringLiteral("Cannot read \"%@\""), path);
    VLLogf(2, QStringLiteral("Added %@ files to the library (%@ already there, %@ unreadable)%@"),
           count(summary.added), count(summary.known), count(int(summary.unreadable.size())),
           summary.cancelled ? QStringLiteral("; cancelled") : QString());
    if (finished)
        finished(summary);
}
