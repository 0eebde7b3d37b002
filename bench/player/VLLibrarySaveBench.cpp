// vl_bench_player_save FILE [RUNS]: what saving a large library costs the main thread. Reads FILE
// into the embedded player's records, then, best of RUNS (default 3):
// - the snapshot the main thread takes (VLEmbeddedLibrarySnapshot::of);
// - the save as the player runs it: the snapshot written by VLEmbeddedLibrarySaver on its worker
//   while the main thread turns over every millisecond, giving the worker's wall time and the
//   longest the main thread went without turning over;
// - the same write on the calling thread, which is what the main thread was blocked for before.
// The copy is written beside FILE (FILE.saved.xml) and removed.
#include "player/embedded/VLEmbeddedLibraryFile.h"
#include "player/embedded/VLEmbeddedLibrarySaver.h"
#include "thread/VLManualMainThread.h"

#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace
{

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vl_bench_player_save FILE [RUNS]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString copy = path + QStringLiteral(".saved.xml");
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const VLEmbeddedLibrary library = VLEmbeddedLibraryFile::read(path);

    double snapshotBest = 1e9, workerBest = 1e9, gapBest = 1e9, blockingBest = 1e9;
    VLManualMainThread mainThread;
    VLEmbeddedLibrarySaver saver(mainThread);
    for (int run = 0; run < runs; ++run) {
        Clock::time_point start = Clock::now();
        VLEmbeddedLibrarySnapshot snapshot = VLEmbeddedLibrarySnapshot::of(library);
        snapshotBest = std::min(snapshotBest, secondsSince(start));

        bool done = false;
        QString error;
        start = Clock::now();
        Clock::time_point turned = start;
        double gap = 0;
        saver.start(copy, std::move(snapshot), [&](const QString& e) {
            error = e;
            done = true;
        });
        gap = secondsSince(start); // handing the snapshot over counts as a turn
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            mainThread.drain();
            gap = std::max(gap, secondsSince(turned) - 0.001);
            turned = Clock::now();
        }
        if (!error.isEmpty()) {
            std::fprintf(stderr, "the save failed: %s\n", qPrintable(error));
            return 1;
        }
        workerBest = std::min(workerBest, secondsSince(start));
        gapBest = std::min(gapBest, gap);

        start = Clock::now();
        VLEmbeddedLibraryFile::write(copy, library);
        blockingBest = std::min(blockingBest, secondsSince(start));
    }
    QFile::remove(copy);
    std::printf("player's save of %zu tracks (best of %d): snapshot on the main thread %.1f ms; "
                "written on the worker in %.3f s, the main thread's longest stall meanwhile "
                "%.1f ms; the same write on the main thread %.3f s\n",
                library.tracks.size(), runs, snapshotBest * 1000, workerBest, gapBest * 1000,
                blockingBest);
    return 0;
}
