// vl_bench_plist FILE [RUNS]: reads FILE as a tree, with the streaming read, and with Python's
// plistlib, each run in a child process of its own, and prints wall time and peak resident
// memory (the child's ru_maxrss) of each. The best of RUNS runs is reported (default 3).
#include "plist/VLPlistHandler.h"
#include "plist/VLPlistReader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

// Counts what a library loader looks at, so the streaming read does real work per element.
class CountingHandler : public VLPlistHandler
{
public:
    long long keys = 0, values = 0, trackIds = 0, bytes = 0;

    void key(std::string_view key) override
    {
        ++keys;
        // Set or cleared by every key, so it tells whether the latest key was exactly "Track ID".
        mTrackIdNext = key == "Track ID";
    }
    void string(std::string_view text) override { ++values, bytes += text.size(); }
    void integer(int64_t) override
    {
        ++values;
        // Adds the flag as 0 or 1. An integer after "Track ID" counts, one after another key
        // doesn't, and an id that occurs again elsewhere in the file counts again.
        trackIds += mTrackIdNext;
    }
    void real(double) override { ++values; }
    void boolean(bool) override { ++values; }
    void date(int64_t) override { ++values; }
    void data(std::span<const uint8_t> data) override { ++values, bytes += data.size(); }

private:
    bool mTrackIdNext = false;
};

// What the parent knows of one run. A negative seconds marks a failed run, and detail then says
// so.
struct Result {
    double seconds = 0;
    long peakKiB = 0;
    std::string detail;
};

// Runs body in a child; body writes its own elapsed seconds and a detail line to the pipe.
template<class Body> Result measureInChild(Body body)
{
    int fds[2];
    if (pipe(fds) != 0)
        std::exit(1);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        body(fds[1]);
        // Skips the flush of stdio buffers copied from the parent. When stdout isn't a terminal
        // they can still hold the table's header lines, which a normal exit would print a second
        // time.
        _exit(0);
    }
    // The loop below ends at end of file, which comes only when every write end is closed, this
    // one included.
    close(fds[1]);
    std::string output;
    char buffer[512];
    ssize_t count;
    // Reads everything before waiting, so a child can't block on a full pipe while the parent
    // waits for it to exit.
    while ((count = read(fds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, size_t(count));
    close(fds[0]);
    int status = 0;
    struct rusage usage {
    };
    // wait4 gives the usage of this one child, where RUSAGE_CHILDREN would give the largest of all
    // children so far.
    wait4(child, &status, 0, &usage);
    Result result;
    // Catches a child killed by a signal, as after an uncaught exception, one that exits with an
    // error, such as 127 when python3 can't be started, and one that wrote nothing.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || output.empty()) {
        result.seconds = -1;
        result.detail = "failed: " + output;
        return result;
    }
    // Splits at the first space only: "1.250000 5000 tracks, 20 playlists" becomes 1.25 seconds
    // and the detail "5000 tracks, 20 playlists".
    const size_t space = output.find(' ');
    result.seconds = std::atof(output.substr(0, space).c_str());
    result.detail = space == std::string::npos ? "" : output.substr(space + 1);
    result.peakKiB = usage.ru_maxrss;
    return result;
}

// Writes the form measureInChild parses: the seconds, one space, then free text. The Python script
// has to write the same form.
void report(int fd, double seconds, const std::string& detail)
{
    const std::string line = std::to_string(seconds) + " " + detail;
    if (write(fd, line.data(), line.size()) < 0)
        _exit(1);
}

double elapsedSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times the building of the whole tree. The clock stops before the lookups, which only supply the
// detail; a missing "Tracks" or "Playlists" is reported as 0.
Result ourTree(const std::string& path)
{
    return measureInChild([&](int fd) {
        const auto start = std::chrono::steady_clock::now();
        const VLPlistValue root = VLPlistReader::readFile(path);
        const double seconds = elapsedSince(start);
        const VLPlistValue* tracks = root.find("Tracks");
        const VLPlistValue* playlists = root.find("Playlists");
        report(fd, seconds,
               std::to_string(tracks ? tracks->asDict().size() : 0) + " tracks, " +
                   std::to_string(playlists ? playlists->asArray().size() : 0) + " playlists");
    });
}

Result ourStream(const std::string& path)
{
    return measureInChild([&](int fd) {
        CountingHandler handler;
        const auto start = std::chrono::steady_clock::now();
        VLPlistReader::streamFile(path, handler);
        const double seconds = elapsedSince(start);
        report(fd, seconds,
               std::to_string(handler.keys) + " keys, " + std::to_string(handler.trackIds) +
                   " Track ID values");
    });
}

// Replaces the child with a Python interpreter that times its own load. The clock starts after the
// imports, so the interpreter's start is not in the seconds, but its memory is in the peak.
Result plistlib(const std::string& path)
{
    return measureInChild([&](int fd) {
        const std::string script =
            "import plistlib, sys, time, os\n"
            "start = time.perf_counter()\n"
            "with open(sys.argv[1], 'rb') as f: root = plistlib.load(f)\n"
            "seconds = time.perf_counter() - start\n"
            "os.write(int(sys.argv[2]), ('%f %d tracks, %d playlists' % (seconds, "
            "len(root.get('Tracks', {})), len(root.get('Playlists', [])))).encode())\n";
        // A descriptor made by pipe() stays open across exec, so the script can write to it, given
        // its number as an argument.
        const std::string fdText = std::to_string(fd);
        execlp("python3", "python3", "-c", script.c_str(), path.c_str(), fdText.c_str(),
               static_cast<char*>(nullptr));
        // Reached only when exec fails, since on success it doesn't return.
        _exit(127);
    });
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s FILE [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    const int runs = argc == 3 ? std::max(1, std::atoi(argv[2])) : 3;
    struct stat info {
    };
    if (stat(path.c_str(), &info) != 0) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), std::strerror(errno));
        return 1;
    }
    std::printf("%s: %.1f MB, best of %d runs (plistlib: 1 run)\n", path.c_str(),
                double(info.st_size) / 1e6, runs);
    std::printf("%-16s %10s %12s  %s\n", "reader", "wall s", "peak MiB", "read");

    // Runs one measurement count times and keeps the fastest. The first failure is returned at
    // once, so that its message reaches the table and no failed run can pass for the best with its
    // -1.
    auto best = [&](Result (*measure)(const std::string&), int count) {
        Result bestResult;
        for (int i = 0; i < count; ++i) {
            Result result = measure(path);
            if (result.seconds < 0)
                return result;
            if (i == 0 || result.seconds < bestResult.seconds)
                bestResult = result;
        }
        return bestResult;
    };
    auto print = [](const char* name, const Result& result) {
        std::printf("%-16s %10.3f %12.1f  %s\n", name, result.seconds,
                    double(result.peakKiB) / 1024, result.detail.c_str());
        // Shows each row before the next measurement starts, even when the output goes to a file
        // or a pipe.
        std::fflush(stdout);
    };
    const Result tree = best(ourTree, runs);
    print("VLPlist tree", tree);
    const Result stream = best(ourStream, runs);
    print("VLPlist stream", stream);
    // The variable only has to exist; its value isn't looked at.
    if (!std::getenv("VL_BENCH_NO_PLISTLIB")) {
        const Result python = best(plistlib, 1);
        print("python plistlib", python);
        // Failed runs carry -1, and a time of 0 can't be divided by, so the ratios need three
        // positive times. With 6 s for plistlib and 0.5 s for the tree it prints 12x.
        if (python.seconds > 0 && tree.seconds > 0 && stream.seconds > 0)
            std::printf("speed-up over plistlib: tree %.0fx, stream %.0fx\n",
                        python.seconds / tree.seconds, python.seconds / stream.seconds);
    }
    // A failure of plistlib shows in the table but leaves the exit code alone, so the benchmark
    // also works where Python is absent.
    return tree.seconds < 0 || stream.seconds < 0 ? 1 : 0;
}
