// vl_bench_moving_covers [FRAMES [KIND [WIDTH]]]: the cover-flow row's drawing alone, without
// decoding, threads or a window: the row of prepared covers painted onto a frame image at
// 1280x720, 1920x1080 and 3840x2160 at rest and at positions inside a step (where two covers move
// between the middle and a side), these with the moving covers sharp (as the row slows) and at half
// resolution (as it moves fast). Reports the paint time per frame, best and median over FRAMES
// frames of each kind (KIND: rest, step or fast, all by default; WIDTH: 1280, 1920 or 3840, all by
// default), and the time to make one side surface smooth as the artwork worker does (KIND
// surface). Under callgrind, `--toggle-collect='*measured*'` counts the instructions of the
// measured frames alone, a figure the machine's load does not move.
#include "browser/VLImageFlowRenderer.h"
#include "browser/VLSideSurfaces.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

// A prepared cover as the artwork pipeline makes it: the picture and its reflection below it.
QImage preparedCover(int side, int i)
{
    const int tall = int(side * (1.0 + VLImageFlowRenderer::kReflectionFraction));
    QImage cover(side, tall, QImage::Format_ARGB32_Premultiplied);
    cover.fill(Qt::transparent);
    QPainter painter(&cover);
    QLinearGradient gradient(0, 0, side, side);
    gradient.setColorAt(0, QColor::fromHsv((i * 47) % 360, 160, 220));
    gradient.setColorAt(1, QColor::fromHsv((i * 47 + 140) % 360, 200, 90));
    painter.fillRect(0, 0, side, side, gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv((i * 13) % 360, 180, 230, 110));
    painter.drawEllipse(QPointF(side / 2.0, side / 2.0), side / 4.0, side / 4.0);
    painter.drawImage(QRectF(0, side, side, tall - side),
                      cover.copy(0, 2 * side - tall, side, tall - side).mirrored());
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    QLinearGradient fade(0, side, 0, tall);
    fade.setColorAt(0, QColor(0, 0, 0, 110));
    fade.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillRect(0, side, side, tall - side, fade);
    return cover;
}

struct Figures {
    double best = 0;
    double median = 0;
};

// Paints `frames` frames at the positions `at(frame)` and times each paint of the covers.
using Detail = VLImageFlowRenderer::MovingDetail;

Figures paint(QImage& frame, const VLImageFlowRenderer::Layout& layout,
              const std::vector<QImage>& covers, VLSideSurfaces& surfaces, int frames,
              double (*at)(int), Detail detail)
{
    std::vector<double> times;
    for (int f = 0; f < frames; ++f) {
        const double position = at(f);
        const auto slides = VLImageFlowRenderer::slides(layout, position, int(covers.size()));
        const auto start = Clock::now();
        QPainter painter(&frame);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        surfaces.beginFrame(layout);
        VLImageFlowRenderer::paintSlides(
            painter, layout, slides, [&](int index) { return &covers[size_t(index)]; }, surfaces,
            detail);
        surfaces.endFrame();
        painter.end();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
}

// The frames whose figures count.
[[gnu::noinline]] Figures measured(QImage& frame, const VLImageFlowRenderer::Layout& layout,
                                   const std::vector<QImage>& covers, VLSideSurfaces& surfaces,
                                   int frames, double (*at)(int), Detail detail)
{
    return paint(frame, layout, covers, surfaces, frames, at, detail);
}

// Side surfaces made smooth, as the artwork worker makes them, one a cover in turn.
[[gnu::noinline]] Figures measuredSurfaces(const VLImageFlowRenderer::Layout& layout,
                                           const std::vector<QImage>& covers, int count)
{
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        const VLSideSurfaces::Made made =
            VLSideSurfaces::make(covers[std::size_t(i) % covers.size()], layout, i % 2 == 0, true);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
}

double atRest(int)
{
    return 30.0;
}

double inStep(int f)
{
    return 30.0 + (1 + f % 19) / 20.0;
}

void run(QSize size, int frames, const QString& kind)
{
    const auto layout = VLImageFlowRenderer::layoutFor(size, 60);
    std::vector<QImage> covers;
    for (int i = 0; i < 64; ++i)
        covers.push_back(preparedCover(layout.side, i));
    QImage frame(size, QImage::Format_RGB32);
    VLSideSurfaces surfaces;
    // The side surfaces of the covers around album 30 are made once, as they are while the row
    // moves within a step; the figures are of the frames that follow.
    paint(frame, layout, covers, surfaces, 19, inStep, Detail::Full);
    std::printf("%dx%d (covers of %d px)\n", size.width(), size.height(), layout.side);
    const struct {
        const char* kind;
        const char* label;
        double (*at)(int);
        Detail detail;
    } kinds[] = {{"rest", "at rest", atRest, Detail::Full},
                 {"step", "inside a step, sharp", inStep, Detail::Full},
                 {"fast", "inside a step, half", inStep, Detail::Half}};
    for (const auto& k : kinds) {
        if (!kind.isEmpty() && kind != QLatin1String(k.kind))
            continue;
        const Figures f = measured(frame, layout, covers, surfaces, frames, k.at, k.detail);
        std::printf("  %-22s best %.2f ms, median %.2f ms\n", k.label, f.best, f.median);
    }
    if (kind.isEmpty() || kind == QLatin1String("surface")) {
        const Figures f = measuredSurfaces(layout, covers, frames);
        std::printf("  %-22s best %.2f ms, median %.2f ms\n", "a side surface, smooth", f.best,
                    f.median);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const QString kind = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const int width = argc > 3 ? std::atoi(argv[3]) : 0;
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080), QSize(3840, 2160)})
        if (width == 0 || width == size.width())
            run(size, frames, kind);
    return 0;
}
