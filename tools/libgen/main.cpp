// libgen TRACK_COUNT OUTPUT_PATH [SEED]: writes a large media-player library file for the
// benchmarks and for trying the program on a big library. Deterministic for a given seed.
#include "VLLibraryGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s TRACK_COUNT OUTPUT_PATH [SEED]\n", argv[0]);
        return 2;
    }
    char* end = nullptr;
    const unsigned long long count = std::strtoull(argv[1], &end, 10);
    if (*end != '\0') {
        std::fprintf(stderr, "libgen: TRACK_COUNT must be a number\n");
        return 2;
    }
    const unsigned long long seed = argc == 4 ? std::strtoull(argv[3], nullptr, 10) : 1;
    const std::string path = argv[2];
    const std::string temporary = path + ".part";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
        std::fprintf(stderr, "libgen: cannot write %s\n", temporary.c_str());
        return 1;
    }
    const VLLibraryShape shape = VLLibraryGenerator(count, seed).write(out);
    out.close();
    if (!out || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "libgen: cannot write %s\n", path.c_str());
        std::remove(temporary.c_str());
        return 1;
    }
    std::printf("%s: %zu tracks, %zu playlists, %zu playlist items\n", path.c_str(), shape.tracks,
                shape.playlists, shape.playlistItems);
    return 0;
}
