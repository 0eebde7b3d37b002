// vl_bench_library FILE [RUNS]: loads a library file the way the program does and measures, each
// in a child process of its own: the bare streaming read of the file, the whole load (read,
// select playlists, build the album index, hand over: VLDataManager::processData on the main
// thread, then the turns of the main loop that build the search text), the peak resident memory
// of the load, and search keystrokes (applyFilterWithSearchString with one to three letters) on
// the loaded index. Best of RUNS (default 3) for the times; the median keystroke of the last run.
#include "VLBenchProcess.h"
#include "alerts/VLScriptedAlerts.h"
#include "defaults/VLUserDefaults.h"
#include "library/VLDataManager.h"
#include "library/VLDataManagerDelegate.h"
#include "library/VLImageFlowBrowser.h"
#include "notifications/VLNotificationCenter.h"
#include "plist/VLPlistHandler.h"
#include "plist/VLPlistReader.h"
#include "thread/VLManualMainThread.h"
#include "time/VLManualClock.h"
#include "workspace/VLRecordingWorkspace.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

// The highest resident size the calling process has reached, in KiB on Linux. It can't be reset,
// which is why each measurement gets a fresh child.
long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Stands in for the application around the data manager. The callbacks do nothing, so no interface
// work enters the times, and adoptLibrary declines. A failed load ends in terminate, which exits
// the child before it has sent its figures; inChild then finds the pipe empty and stops the
// benchmark.
struct NullDelegate : VLDataManagerDelegate {
    void refreshPlaylistsMenu() override {}
    void applyFilterWithSearchString() override {}
    void revealCurrentAlbum() override {}
    void showHideSplitView() override {}
    bool adoptLibrary(const QString&) override { return false; }
    void terminate() override
    {
        std::fprintf(stderr, "the library could not be loaded\n");
        std::exit(1);
    }
};

// A browser that is never visible and always has index 0 selected, so the load is measured without
// any drawing.
struct NullBrowser : VLImageFlowBrowser {
    void reloadData() override {}
    int selectedIndex() const override { return 0; }
    void setSelectedIndex(int) override {}
    bool isWindowVisible() const override { return false; }
    bool isFullScreen() const override { return false; }
    void showMenu() override {}
};

// Looks at every element as a loader must, keeping nothing.
struct BareHandler : VLPlistHandler {
    long long elements = 0;
    void key(std::string_view) override { ++elements; }
    void string(std::string_view) override { ++elements; }
    void integer(int64_t) override { ++elements; }
    void boolean(bool) override { ++elements; }
    void data(std::span<const uint8_t>) override { ++elements; }
};

// The numbers one child sends back.
struct Figures {
    // Sent through the pipe as raw bytes, so the members must stay plain numbers: a string or a
    // pointer would mean nothing in the parent. A measurement fills in only the fields it needs
    // and leaves the others at 0.
    double seconds = 0;
    long baselineKiB = 0;
    long peakKiB = 0;
    double keystrokeMedianMs = 0;
    double keystrokeMaxMs = 0;
    double searchTextSeconds = 0;
    long albums = 0;
};

// Forks, runs body in the child and returns the figures it sends back. Memory that body allocates
// disappears with the child, so one run can't raise the peak or warm the heap of the next. Any
// failure ends the whole benchmark, so callers needn't check the result.
template<class Body> Figures inChild(Body body)
{
    int fds[2];
    if (pipe(fds) != 0)
        std::exit(1);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        Figures figures = body();
        if (write(fds[1], &figures, sizeof figures) != ssize_t(sizeof figures))
            _exit(1);
        // Leaves without running exit handlers or flushing the stdio buffers copied from the
        // parent.
        _exit(0);
    }
    // With the parent's own write end still open, the read below would wait forever for a child
    // that died without writing.
    close(fds[1]);
    Figures figures;
    // One read is enough: the struct is far smaller than the size up to which a pipe write is
    // atomic, so it arrives whole or not at all.
    if (read(fds[0], &figures, sizeof figures) != ssize_t(sizeof figures)) {
        std::fprintf(stderr, "benchmark child failed\n");
        std::exit(1);
    }
    close(fds[0]);
    int status = 0;
    // Reaps the child, so that no zombies pile up over the runs.
    waitpid(child, &status, 0);
    return figures;
}

// Gives the floor the whole load is compared with: the same file parsed with nothing stored.
Figures bareRead(const std::string& path)
{
    Figures figures;
    figures.baselineKiB = VLResidentKiB();
    const auto start = VLBenchClock::now();
    BareHandler handler;
    VLPlistReader::streamFile(path, handler);
    figures.seconds = VLSecondsSince(start);
    figures.peakKiB = peakKiB();
    return figures;
}

// The load's two halves on their own: the reader building its records, then the album index.
Figures phases(const std::string& path)
{
    Figures figures;
    auto start = VLBenchClock::now();
    VLLibraryError error;
    const auto contents = VLDataManager::dictionaryFromPropertyListURL(
        QUrl::fromLocalFile(QString::fromStdString(path)), error);
    figures.seconds = VLSecondsSince(start);
    // The clock restarts here, so the index time leaves out the reading of the records.
    start = VLBenchClock::now();
    figures.albums = long(VLDataManager::buildIndex(contents->tracks->records()).size());
    figures.keystrokeMaxMs = VLSecondsSince(start) * 1000; // the index build, in ms
    return figures;
}

// Builds a data manager on manual services and times its load, then the deferred search text and,
// if search is set, the keystrokes. The order matters: each figure is taken before the next stage
// can add to it.
Figures wholeLoad(const std::string& path, bool search)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8()); // no recent-libraries list
    VLManualClock clock;
    VLManualMainThread mainThread;
    VLNotificationCenter center;
    VLNotificationCenter distributed;
    VLUserDefaults defaults(home.path() + QStringLiteral("/Vellicor.plist"));
    // processData takes no path, so the file is named through the defaults, in the domain meant
    // for command-line arguments.
    defaults.setArgumentDomain({{QStringLiteral("iTunesLibraryPath"), QString::fromStdString(path)},
                                {QStringLiteral("SortByAlbum"), QStringLiteral("YES")}});
    VLRecordingWorkspace workspace;
    VLScriptedAlerts alerts;
    NullDelegate delegate;
    NullBrowser browser;
    VLDataManager manager({clock, mainThread, center, distributed, defaults, workspace, alerts},
                          delegate, browser);

    Figures figures;
    // Taken after the manager and its services exist, so that only the growth caused by the load
    // is counted.
    figures.baselineKiB = VLResidentKiB();
    const auto start = VLBenchClock::now();
    manager.processData();
    figures.seconds = VLSecondsSince(start);
    // The turns of the main loop after the load: the albums' search text.
    const auto idle = VLBenchClock::now();
    // A turn may post further work, so this goes on until a drain finds nothing to run.
    while (mainThread.drain() > 0) {
    }
    figures.searchTextSeconds = VLSecondsSince(idle);
    // Read after the search text is built but before any search, so the keystrokes don't count
    // towards the load's peak.
    figures.peakKiB = peakKiB();
    figures.albums = long(manager.imageFlowItems().size());
    if (!search)
        return figures;

    // Applied once outside the timing, so that no keystroke pays for the playlist filter.
    manager.applyFilterWithPlaylist(0);
    std::vector<double> times;
    for (const char* word : {"the", "ing", "lov", "mar", "bea", "son", "cal", "rock", "xyz"}) {
        const QString text = QString::fromUtf8(word);
        // Types each word letter by letter, up to three: "rock" gives "r", "ro" and "roc". Nine
        // words make 27 timed keystrokes.
        for (int length = 1; length <= std::min<int>(3, int(text.size())); ++length) {
            const auto keystroke = VLBenchClock::now();
            manager.applyFilterWithSearchString(text.left(length));
            times.push_back(VLSecondsSince(keystroke) * 1000);
        }
        // Clears the search untimed, so the next word starts from the unfiltered albums.
        manager.applyFilterWithSearchString(QString());
    }
    std::sort(times.begin(), times.end());
    // With 27 sorted times this is index 13, the middle one.
    figures.keystrokeMedianMs = times[times.size() / 2];
    figures.keystrokeMaxMs = times.back();
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    // atoi gives 0 for text that isn't a number; raising it to 1 guarantees a last run, which the
    // keystroke figures depend on.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    struct stat info {
    };
    if (stat(path.c_str(), &info) != 0) {
        std::perror(path.c_str());
        return 1;
    }
    const double fileMiB = double(info.st_size) / (1024.0 * 1024.0);

    Figures bare;
    Figures load;
    double searchText = 1e9;
    // Larger than any real time, so the first run always replaces it.
    bare.seconds = load.seconds = 1e9;
    for (int run = 0; run < runs; ++run) {
        const Figures b = inChild([&] { return bareRead(path); });
        if (b.seconds < bare.seconds)
            bare = b;
        // Only the last run searches, since the keystrokes are reported from that run alone.
        const Figures l = inChild([&] { return wholeLoad(path, run == runs - 1); });
        // Kept apart from load: the best search text time may come from another run than the best
        // load.
        searchText = std::min(searchText, l.searchTextSeconds);
        if (l.seconds < load.seconds)
            load = l;
        // The fastest load may be an earlier run that never searched, so the keystroke figures are
        // copied over from this one.
        if (run == runs - 1) {
            load.keystrokeMedianMs = l.keystrokeMedianMs;
            load.keystrokeMaxMs = l.keystrokeMaxMs;
        }
    }
    Figures split;
    split.seconds = 1e9;
    for (int run = 0; run < runs; ++run) {
        const Figures f = inChild([&] { return phases(path); });
        // phases returns the index time in keystrokeMaxMs, in milliseconds. The two parts are
        // compared as a sum and kept as a pair: 1.2 s of reading and 300 ms of indexing count as
        // 1.5 s.
        if (f.seconds + f.keystrokeMaxMs / 1000 < split.seconds + split.keystrokeMaxMs / 1000)
            split = f;
    }
    // Both values come from the fastest load, which needn't be the run with the lowest peak.
    const double loadMiB = double(load.peakKiB - load.baselineKiB) / 1024.0;
    std::printf("file                 %s (%.1f MiB)\n", path.c_str(), fileMiB);
    std::printf("bare streaming read  %.3f s\n", bare.seconds);
    std::printf("whole load           %.3f s  (%.2fx the bare read), %ld albums\n", load.seconds,
                load.seconds / bare.seconds, load.albums);
    std::printf("  of which           reading the records %.3f s, the album index %.3f s\n",
                split.seconds, split.keystrokeMaxMs / 1000);
    std::printf("then the search text %.3f s, in turns of the main loop after the load\n",
                searchText);
    std::printf(
        "peak memory          %.1f MiB for the load (%.2fx the file), %.1f MiB process peak\n",
        loadMiB, loadMiB / fileMiB, double(load.peakKiB) / 1024.0);
    std::printf("search keystroke     median %.2f ms, max %.2f ms\n", load.keystrokeMedianMs,
                load.keystrokeMaxMs);
    return 0;
}
