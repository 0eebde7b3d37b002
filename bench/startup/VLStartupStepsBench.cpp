// vl_bench_startup_steps FILE [RUNS]: the library work of the program's start with the file as
// the embedded player's library, step by step, on one thread: the player's read of the file, the
// browser's records made from the player's, and the album index. Each step's time in the first
// run and the best of RUNS (default 3), and the resident memory after the first run.
#include "VLBenchProcess.h"
#include "core/VLPlayerLibraryContents.h"
#include "library/VLDataManager.h"
#include "player/embedded/VLEmbeddedLibraryFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vl_bench_startup_steps FILE [RUNS]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int runs = std::max(1, argc > 2 ? std::atoi(argv[2]) : 3);
    // Seconds of each step: in the first run (a fresh heap, as at the program's start) and the
    // best of all runs (the heap the earlier runs left).
    double first[3] = {}, best[3] = {1e9, 1e9, 1e9};
    long tracks = 0, albums = 0, resident = 0;
    for (int run = 0; run < runs; ++run) {
        double step[3];
        auto start = VLBenchClock::now();
        const VLEmbeddedLibrary library = VLEmbeddedLibraryFile::read(path);
        step[0] = VLSecondsSince(start);
        start = VLBenchClock::now();
        const VLLibraryContents contents = VLPlayerLibraryContents(library);
        step[1] = VLSecondsSince(start);
        start = VLBenchClock::now();
        const VLImageFlowItemList items = VLDataManager::buildIndex(contents.tracks->records());
        step[2] = VLSecondsSince(start);
        for (int i = 0; i < 3; ++i) {
            if (run == 0)
                first[i] = step[i];
            best[i] = std::min(best[i], step[i]);
        }
        tracks = long(contents.tracks->size());
        albums = long(items.size());
        if (run == 0)
            resident = VLResidentKiB();
    }
    std::printf("%ld tracks, %ld albums; first run (best of %d): player's read %.3f s (%.3f s), "
                "browser's records %.3f s (%.3f s), album index %.3f s (%.3f s); resident after "
                "the first run %.1f MiB\n",
                tracks, albums, runs, first[0], best[0], first[1], best[1], first[2], best[2],
                resident / 1024.0);
    return 0;
}
