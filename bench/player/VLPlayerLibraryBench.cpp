// vl_bench_player FILE [RUNS]: reads a library file into the embedded player's records
// (VLEmbeddedLibraryFile::read, what the player does when it starts) and measures, each run in a
// child process of its own: the wall time of the read and what it leaves resident (VmRSS after
// the read minus before it), and the process's peak (ru_maxrss). Best of RUNS (default 3).
#include "VLBenchProcess.h"
#include "player/embedded/VLEmbeddedLibraryFile.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// In the child: one read; writes "seconds residentKiB peakKiB tracks" to `fd`.
void readOnce(const QString& path, int fd)
{
    const long before = VLResidentKiB();
    const auto start = VLBenchClock::now();
    VLEmbeddedLibrary library = VLEmbeddedLibraryFile::read(path);
    const double seconds = VLSecondsSince(start);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const std::string line =
        std::to_string(seconds) + ' ' + std::to_string(VLResidentKiB() - before) + ' ' +
        std::to_string(usage.ru_maxrss) + ' ' + std::to_string(library.tracks.size()) + '\n';
    if (::write(fd, line.data(), line.size()) < 0)
        std::_Exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vl_bench_player FILE [RUNS]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    double best = 1e9;
    long resident = 0, peak = 0, tracks = 0;
    for (int run = 0; run < runs; ++run) {
        int pipe[2];
        if (::pipe(pipe) != 0)
            return 1;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipe[0]);
            readOnce(path, pipe[1]);
            std::_Exit(0);
        }
        ::close(pipe[1]);
        char buffer[128] = {};
        const ssize_t got = ::read(pipe[0], buffer, sizeof buffer - 1);
        ::close(pipe[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        double seconds = 0;
        if (got <= 0 ||
            std::sscanf(buffer, "%lf %ld %ld %ld", &seconds, &resident, &peak, &tracks) != 4) {
            std::fprintf(stderr, "the read failed\n");
            return 1;
        }
        best = std::min(best, seconds);
    }
    std::printf("player's read of %ld tracks: %.3f s (best of %d), resident after %.1f MiB, "
                "process peak %.1f MiB\n",
                tracks, best, runs, resident / 1024.0, peak / 1024.0);
    return 0;
}
