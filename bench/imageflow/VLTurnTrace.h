#pragma once

// What the cover-flow benchmark's longest main-thread turns did: each turn's wall time and the
// main thread's own processor time (which the other processes on the machine do not inflate),
// split into the frame's input, the hand-overs from the artwork worker and the paint, with the
// covers handed over and the side surfaces made in it.
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <vector>

// The calling thread's time in the kernel (ms) and its page faults so far.
struct VLThreadKernel {
    double systemMs = 0;
    long faults = 0;
};
inline VLThreadKernel VLThreadKernelNow()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return {double(usage.ru_stime.tv_sec) * 1e3 + double(usage.ru_stime.tv_usec) / 1e3,
            usage.ru_minflt + usage.ru_majflt};
}

// The calling thread's processor time in ms.
inline double VLThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Times the paints of one widget, wherever they happen: the frame's update is painted while the
// main thread handles its events, so the benchmark must not paint a second time after it.
class VLPaintTimer : public QObject
{
public:
    explicit VLPaintTimer(QObject* widget) : mWidget(widget) { widget->installEventFilter(this); }

    // The paints since reset(): how many, their wall time and the thread's processor time, in ms.
    int paints = 0;
    double ms = 0;
    double cpu = 0;
    void reset() { paints = 0, ms = 0, cpu = 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != mWidget || event->type() != QEvent::Paint)
            return false;
        QElapsedTimer timer;
        timer.start();
        const double cpu0 = VLThreadCpuMs();
        mWidget->event(event); // filters are not run again for a direct call
        cpu += VLThreadCpuMs() - cpu0;
        ms += double(timer.nsecsElapsed()) / 1e6;
        ++paints;
        return true;
    }

private:
    QObject* mWidget;
};

struct VLTurnTrace {
    struct Turn {
        int number = 0;
        const char* phase = "";
        double wall = 0; // ms
        double cpu = 0;  // ms of the main thread's processor time
        double inputCpu = 0;
        double eventsCpu = 0;
        double paintCpu = 0;
        unsigned arrivals = 0; // covers handed over
        unsigned smooth = 0;   // side surfaces drawn smooth on the main thread
        unsigned rough = 0;    // and rough
        unsigned adopted = 0;  // side surfaces made on the worker, taken in
        double position = 0;   // the row's scroll position after the turn
        double systemMs = 0;   // of cpu, in the kernel
        long faults = 0;       // page faults
    };

    void add(const Turn& turn) { turns.push_back(turn); }

    // Every turn, one a line under a header, to `path`.
    void write(const QString& path) const
    {
        FILE* file = std::fopen(path.toLocal8Bit().constData(), "w");
        if (!file)
            return;
        std::fprintf(file, "turn phase wall cpu input events paint covers smooth rough adopted "
                           "position system faults\n");
        for (const Turn& t : turns)
            std::fprintf(file, "%d %s %.3f %.3f %.3f %.3f %.3f %u %u %u %u %.4f %.3f %ld\n",
                         t.number, t.phase, t.wall, t.cpu, t.inputCpu, t.eventsCpu, t.paintCpu,
                         t.arrivals, t.smooth, t.rough, t.adopted, t.position, t.systemMs,
                         t.faults);
        std::fclose(file);
    }

    void report() const
    {
        if (turns.empty())
            return;
        std::vector<Turn> byWall = turns;
        std::sort(byWall.begin(), byWall.end(),
                  [](const Turn& a, const Turn& b) { return a.wall > b.wall; });
        std::vector<double> cpu;
        std::vector<double> paintCpu;
        for (const Turn& t : turns) {
            cpu.push_back(t.cpu);
            paintCpu.push_back(t.paintCpu);
        }
        std::sort(cpu.begin(), cpu.end());
        std::sort(paintCpu.begin(), paintCpu.end());
        auto p99 = [](const std::vector<double>& v) {
            return v[std::min(v.size() - 1, v.size() * 99 / 100)];
        };
        std::printf("  paint's own cpu      median %.2f ms, p99 %.2f ms, max %.2f ms a frame\n",
                    paintCpu[paintCpu.size() / 2], p99(paintCpu), paintCpu.back());
        unsigned smooth = 0, rough = 0, adopted = 0, over = 0;
        for (const Turn& t : turns) {
            smooth += t.smooth;
            rough += t.rough;
            adopted += t.adopted;
            over += t.cpu > 16.0 ? 1 : 0;
        }
        std::printf("  main thread's cpu    median %.2f ms, p99 %.2f ms, max %.2f ms a turn; "
                    "%u turns over 16 ms\n",
                    cpu[cpu.size() / 2], p99(cpu), cpu.back(), over);
        std::printf("  side surfaces        %u smooth and %u rough on the main thread, %u from "
                    "the worker\n",
                    smooth, rough, adopted);
        std::vector<Turn> byCpu = turns;
        std::sort(byCpu.begin(), byCpu.end(),
                  [](const Turn& a, const Turn& b) { return a.cpu > b.cpu; });
        auto line = [](const Turn& t) {
            std::printf("    #%d %-6s wall %6.1f cpu %6.1f (input %.1f, hand-overs %.1f, paint "
                        "%.1f) covers %u, surfaces smooth %u rough %u from worker %u\n",
                        t.number, t.phase, t.wall, t.cpu, t.inputCpu, t.eventsCpu, t.paintCpu,
                        t.arrivals, t.smooth, t.rough, t.adopted);
        };
        std::printf("  longest turns by wall time:\n");
        for (std::size_t i = 0; i < std::min<std::size_t>(5, byWall.size()); ++i)
            line(byWall[i]);
        std::printf("  longest turns by the main thread's cpu:\n");
        for (std::size_t i = 0; i < std::min<std::size_t>(5, byCpu.size()); ++i)
            line(byCpu[i]);
    }

    std::vector<Turn> turns;
};
