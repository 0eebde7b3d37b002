// vl_bench_imageflow DIR [ALBUMS [WxH...]]: the cover-flow view offscreen over a generated library
// of ALBUMS albums (default 10000), each with a cover file of its own (500-1000 pixels, JPEG or
// PNG, written once under DIR). At each size (default 1280x720, 1920x1080 and the full-screen sizes
// 2560x1440 and 3840x2160) it flips through 2,000 albums at key-repeat
// speed (30 a second) and then glides across 200 at once, drawing at 60 frames a second, and
// reports the paint time per frame (median, p99, max), the longest stretch the main thread was
// busy in one turn (keys, hand-overs from the artwork worker and the paint), the cache's bytes at
// the end and the time from a selection change to the selected album's sharp cover.
//
// Between frames the main thread sleeps, as the program's run loop does. On a virtual machine a
// core that went idle can be taken back by the host for a few ms soon after it wakes, in the middle
// of the next paint: such paints are counted (wall time over the thread's own processor time by
// more than 1 ms). With VL_BENCH_AWAKE=1 the main thread waits out each frame awake instead, as a
// loop of back-to-back frames would, and those paints disappear.
//
// VL_BENCH_TURNS=DIR writes every turn's figures at each size to DIR/WxH-turns.txt.
//
// Like the program, it starts itself again on a heap of huge pages where the system grants them
// on request (GLIBC_TUNABLES=glibc.malloc.hugetlb=0 keeps the plain heap).
#include "VLTurnTrace.h"
#include "alerts/VLScriptedAlerts.h"
#include "browser/VLArtworkPipeline.h"
#include "browser/VLImageFlowView.h"
#include "defaults/VLUserDefaults.h"
#include "library/VLDataManager.h"
#include "library/VLDataManagerDelegate.h"
#include "library/VLImageFlowBrowser.h"
#include "notifications/VLNotificationCenter.h"
#include "plist/VLPlistValue.h"
#include "plist/VLPlistWriter.h"
#include "system/VLHugePageHeap.h"
#include "thread/VLQtMainThread.h"
#include "time/VLManualClock.h"
#include "workspace/VLRecordingWorkspace.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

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

struct NullBrowser : VLImageFlowBrowser {
    void reloadData() override {}
    int selectedIndex() const override { return 0; }
    void setSelectedIndex(int) override {}
    bool isWindowVisible() const override { return false; }
    bool isFullScreen() const override { return false; }
    void showMenu() override {}
};

// A distinct picture for album `i`: a gradient in its own colours with a few shapes.
QImage coverPicture(int i)
{
    const int side = 500 + (i * 37) % 501;
    QImage image(side, side, QImage::Format_RGB32);
    const QColor a = QColor::fromHsv((i * 47) % 360, 120 + i % 100, 150 + i % 100);
    const QColor b = QColor::fromHsv((i * 47 + 140) % 360, 200, 60 + i % 80);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, side, side);
    gradient.setColorAt(0, a);
    gradient.setColorAt(1, b);
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int k = 0; k < 4; ++k) {
        painter.setBrush(QColor::fromHsv((i * 13 + k * 90) % 360, 180, 230, 110));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(side * (0.2 + 0.2 * k), side * (0.3 + 0.1 * ((i + k) % 5))),
                            side * 0.15, side * 0.15);
    }
    painter.setPen(Qt::white);
    QFont font;
    font.setPixelSize(side / 8);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(i));
    return image;
}

// The albums' folders with their covers, and the library file naming one track in each.
QString prepareLibrary(const QString& dir, int albums)
{
    const QString library = dir + QStringLiteral("/Library-%1.xml").arg(albums);
    if (QFile::exists(library))
        return library;
    std::fprintf(stderr, "writing %d covers under %s ...\n", albums, qPrintable(dir));
    VLPlistValue tracks = VLPlistValue::dict();
    VLPlistValue::Array items;
    for (int i = 0; i < albums; ++i) {
        const QString folder = dir + QStringLiteral("/albums/%1").arg(i, 5, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        // One in four a PNG, the rest JPEG.
        const bool png = i % 4 == 0;
        const QString cover =
            folder + (png ? QStringLiteral("/cover.png") : QStringLiteral("/cover.jpg"));
        if (!QFile::exists(cover))
            coverPicture(i).save(cover, png ? "PNG" : "JPG", png ? 90 : 88);
        VLPlistValue track = VLPlistValue::dict();
        track.set("Track ID", VLPlistValue::integer(i + 1));
        track.set("Persistent ID", VLPlistValue::string("BENCH" + std::to_string(i)));
        track.set("Name", VLPlistValue::string("Track " + std::to_string(i)));
        track.set("Artist", VLPlistValue::string("Artist " + std::to_string(i % 997)));
        track.set("Album", VLPlistValue::string("Album " + std::to_string(i)));
        track.set("Total Time", VLPlistValue::integer(200000));
        track.set("Location",
                  VLPlistValue::string(QUrl::fromLocalFile(folder + QStringLiteral("/01 Track.mp3"))
                                           .toString(QUrl::FullyEncoded)
                                           .toStdString()));
        tracks.set(std::to_string(i + 1), std::move(track));
        VLPlistValue entry = VLPlistValue::dict();
        entry.set("Track ID", VLPlistValue::integer(i + 1));
        items.push_back(std::move(entry));
    }
    VLPlistValue master = VLPlistValue::dict();
    master.set("Name", VLPlistValue::string("Library"));
    master.set("Master", VLPlistValue::boolean(true));
    master.set("Playlist ID", VLPlistValue::integer(1));
    master.set("Playlist Items", VLPlistValue::array(std::move(items)));
    VLPlistValue::Array playlists;
    playlists.push_back(std::move(master));
    VLPlistValue root = VLPlistValue::dict();
    root.set("Major Version", VLPlistValue::integer(1));
    root.set("Tracks", std::move(tracks));
    root.set("Playlists", VLPlistValue::array(std::move(playlists)));
    VLPlistWriter::writeFile(library.toStdString(), root);
    return library;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

struct Run {
    std::vector<double> paints;
    int paintsOffCpu = 0; // paints whose wall time passed their processor time by over 1 ms
    double longestTurn = 0;
    std::vector<double> sharpLatencies;
    double glideSharp = -1;
    std::size_t cacheBytes = 0;
    std::size_t byteLimit = 0;
    VLTurnTrace trace;
};

Run run(const VLPlatform& platform, VLManualClock& clock, VLDataManager& manager, QSize size)
{
    VLImageFlowView view(platform);
    view.setDataSource(&manager);
    view.resize(size);
    view.show();
    QApplication::processEvents();

    Run result;
    const double frame = 1000.0 / 60.0;
    auto selectedUid = [&] {
        return manager.imageFlowItemAtIndex(view.selectedIndex())->imageUID();
    };
    auto changedAt = Clock::now();
    QString waitingFor = selectedUid();
    bool sharpSeen = false;

    // One turn of the main thread: the frame's input, time, hand-overs and the paint.
    const char* phase = "frames";
    const bool awake = qEnvironmentVariableIntValue("VL_BENCH_AWAKE") != 0;
    VLPaintTimer paints(&view);
    auto turn = [&](const std::function<void()>& input) {
        VLTurnTrace::Turn traced;
        traced.number = int(result.trace.turns.size());
        traced.phase = phase;
        const VLSideSurfaces::Counts made = view.sideSurfaces().counts();
        const unsigned arrivals = view.artworkPipeline().arrivals();
        paints.reset();
        const VLThreadKernel kernel0 = VLThreadKernelNow();
        const double cpu0 = VLThreadCpuMs();
        const auto start = Clock::now();
        if (input)
            input();
        const double cpu1 = VLThreadCpuMs();
        clock.advance(frame / 1000.0);
        QApplication::processEvents();
        const double cpu2 = VLThreadCpuMs();
        const double paintedWithEvents = paints.cpu;
        // The frame's update was painted with the events; a frame that asked for none is drawn
        // all the same.
        if (paints.paints == 0)
            view.repaint();
        result.paints.push_back(paints.ms);
        if (paints.ms - paints.cpu > 1.0)
            ++result.paintsOffCpu;
        result.longestTurn = std::max(result.longestTurn, msSince(start));
        const double cpu3 = VLThreadCpuMs();
        traced.wall = msSince(start);
        traced.cpu = cpu3 - cpu0;
        traced.inputCpu = cpu1 - cpu0;
        traced.eventsCpu = cpu2 - cpu1 - paintedWithEvents;
        traced.paintCpu = cpu3 - cpu2 + paintedWithEvents;
        traced.arrivals = view.artworkPipeline().arrivals() - arrivals;
        traced.smooth = view.sideSurfaces().counts().smooth - made.smooth;
        traced.rough = view.sideSurfaces().counts().rough - made.rough;
        traced.adopted = view.sideSurfaces().counts().adopted - made.adopted;
        traced.position = view.scrollPosition();
        const VLThreadKernel kernel = VLThreadKernelNow();
        traced.systemMs = kernel.systemMs - kernel0.systemMs;
        traced.faults = kernel.faults - kernel0.faults;
        result.trace.add(traced);
        if (!sharpSeen && view.artworkPipeline().hasCover(waitingFor)) {
            sharpSeen = true;
            result.sharpLatencies.push_back(msSince(changedAt));
        }
        // The rest of the frame is idle, as the program's run loop would be.
        const double left = frame - msSince(start);
        if (awake)
            while (msSince(start) < frame) {
            }
        else if (left > 0)
            QThread::usleep(static_cast<unsigned long>(left * 1000));
    };
    auto select = [&](int index) {
        view.setSelectedIndex(index);
        changedAt = Clock::now();
        waitingFor = selectedUid();
        sharpSeen = view.artworkPipeline().hasCover(waitingFor);
    };

    // With VL_BENCH_FRAMES=DIR, two frames to compare drawings by: at rest once the covers
    // around album 100 are ready, and a tenth into the step to album 101.
    if (const QString frames = qEnvironmentVariable("VL_BENCH_FRAMES"); !frames.isEmpty()) {
        const QString name =
            QStringLiteral("%1/%2x%3").arg(frames).arg(size.width()).arg(size.height());
        view.setSelectedIndex(100);
        for (int i = 0; i < 180; ++i)
            turn({});
        view.grab().save(name + QStringLiteral("-rest.png"));
        view.setSelectedIndex(101);
        clock.advance(0.03);
        view.grab().save(name + QStringLiteral("-glide.png"));
        for (int i = 0; i < 60; ++i)
            turn({});
        view.setSelectedIndex(0);
        for (int i = 0; i < 60; ++i)
            turn({});
        result = Run();
    }

    // Flip: a key every other frame (30 a second) for 2,000 albums.
    phase = "flip";
    for (int flip = 0; flip < 2000; ++flip) {
        turn([&] {
            QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
            QApplication::sendEvent(&view, &right);
            changedAt = Clock::now();
            waitingFor = selectedUid();
            sharpSeen = view.artworkPipeline().hasCover(waitingFor);
        });
        turn({});
    }
    // Rest a second, then glide across 200 at once and wait for the glide and its cover.
    phase = "rest";
    for (int i = 0; i < 60; ++i)
        turn({});
    phase = "glide";
    const int from = view.selectedIndex();
    turn([&] { select(from + 200); });
    const std::size_t before = result.sharpLatencies.size();
    for (int i = 0; i < 240 && (view.isAnimating() || !sharpSeen); ++i)
        turn({});
    if (result.sharpLatencies.size() > before)
        result.glideSharp = result.sharpLatencies.back();
    result.cacheBytes = view.artworkPipeline().cacheBytes();
    result.byteLimit = view.artworkPipeline().byteLimit();
    return result;
}

void report(const QSize& size, const Run& r)
{
    QFile loadavg(QStringLiteral("/proc/loadavg"));
    const QByteArray load = loadavg.open(QIODevice::ReadOnly) ? loadavg.readLine().trimmed() : "";
    std::printf("%dx%d (load at its end: %s)\n", size.width(), size.height(), load.constData());
    std::printf("  paint per frame      median %.2f ms, p99 %.2f ms, max %.2f ms (%zu frames)\n",
                percentile(r.paints, 0.5), percentile(r.paints, 0.99), percentile(r.paints, 1.0),
                r.paints.size());
    std::printf("  paint percentiles    p90 %.2f, p95 %.2f, p98 %.2f, p99.5 %.2f ms\n",
                percentile(r.paints, 0.9), percentile(r.paints, 0.95), percentile(r.paints, 0.98),
                percentile(r.paints, 0.995));
    std::printf("  paints off the cpu   %d lost over 1 ms of wall time beyond their own processor "
                "time\n",
                r.paintsOffCpu);
    std::printf("  longest main turn    %.2f ms\n", r.longestTurn);
    std::printf("  cache at the end     %.1f MiB of %.0f MiB\n", double(r.cacheBytes) / 1048576.0,
                double(r.byteLimit) / 1048576.0);
    std::printf(
        "  selection to sharp   median %.1f ms, p90 %.1f ms, max %.1f ms over %zu flips that "
        "got theirs in time; after the glide %.1f ms\n",
        percentile(r.sharpLatencies, 0.5), percentile(r.sharpLatencies, 0.9),
        percentile(r.sharpLatencies, 1.0), r.sharpLatencies.size(), r.glideSharp);
    r.trace.report();
    if (const QString turns = qEnvironmentVariable("VL_BENCH_TURNS"); !turns.isEmpty())
        r.trace.write(
            QStringLiteral("%1/%2x%3-turns.txt").arg(turns).arg(size.width()).arg(size.height()));
}

} // namespace

int main(int argc, char** argv)
{
    // The heap the program runs with: huge pages where the system grants them on request.
    VLRestartWithHugePageHeap(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // figures show as they come, even into a file
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [ALBUMS]\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const int albums = argc > 2 ? std::max(2300, std::atoi(argv[2])) : 10000;
    const QString library = prepareLibrary(dir, albums);

    qputenv("XDG_CONFIG_HOME", (dir + QStringLiteral("/config")).toUtf8());
    VLManualClock clock;
    VLQtMainThread mainThread;
    VLNotificationCenter center;
    VLNotificationCenter distributed;
    VLUserDefaults defaults(dir + QStringLiteral("/config/Vellicor.plist"));
    defaults.setArgumentDomain({{QStringLiteral("iTunesLibraryPath"), library},
                                {QStringLiteral("SortByAlbum"), QStringLiteral("YES")},
                                {QStringLiteral("SnowLeopard"), QStringLiteral("YES")}});
    VLRecordingWorkspace workspace;
    VLScriptedAlerts alerts;
    NullDelegate delegate;
    NullBrowser browser;
    const VLPlatform platform{clock, mainThread, center, distributed, defaults, workspace, alerts};
    VLDataManager manager(platform, delegate, browser);
    manager.processData();
    manager.applyFilterWithPlaylist(0);
    std::printf("albums               %d (covers of 500-1000 px, one in four PNG)\n",
                manager.numberOfItemsInImageFlow());
    std::printf("heap                 GLIBC_TUNABLES=%s\n", qgetenv("GLIBC_TUNABLES").constData());
    std::printf("between frames       the main thread %s\n",
                qEnvironmentVariableIntValue("VL_BENCH_AWAKE") != 0 ? "waits awake (VL_BENCH_AWAKE)"
                                                                    : "sleeps");

    std::vector<QSize> sizes;
    for (int i = 3; i < argc; ++i) {
        const QStringList wh = QString::fromLocal8Bit(argv[i]).split(u'x');
        if (wh.size() == 2 && wh[0].toInt() > 0 && wh[1].toInt() > 0)
            sizes.emplace_back(wh[0].toInt(), wh[1].toInt());
    }
    if (sizes.empty())
        sizes = {QSize(1280, 720), QSize(1920, 1080), QSize(2560, 1440), QSize(3840, 2160)};
    for (const QSize& size : sizes)
        report(size, run(platform, clock, manager, size));
    return 0;
}
