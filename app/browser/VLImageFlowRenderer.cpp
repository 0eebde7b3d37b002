#include "VLImageFlowRenderer.h"

#include "VLCoverProjection.h"
#include "VLPixels.h"
#include "VLRowSpans.h"
#include "VLSideSurfaces.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <map>

namespace
{

constexpr double kSideAngle = 62.0;
constexpr double kSideScale = 0.92;

// The square (-h, -h, 2h, 2h) turned by `degrees` about the vertical axis through its centre
// and seen from `distance` in front of it.
QTransform turned(double degrees, double h, double distance)
{
    const double radians = degrees * M_PI / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    QPolygonF projected;
    for (const QPointF& corner : {QPointF(-h, -h), QPointF(h, -h), QPointF(h, h), QPointF(-h, h)}) {
        // The edge nearest the viewer stays in the picture plane; the far edge recedes.
        const double depth = corner.x() * s + h * std::fabs(s);
        const double factor = distance / (distance + depth);
        projected << QPointF(corner.x() * c * factor, corner.y() * factor);
    }
    QPolygonF square;
    square << QPointF(-h, -h) << QPointF(h, -h) << QPointF(h, h) << QPointF(-h, h);
    QTransform result;
    QTransform::quadToQuad(square, projected, result);
    return result;
}

// The image a painter paints on, where moving covers can be drawn straight onto its pixels: its
// pixel (0, 0) stands at `origin` of the painter's coordinates, and `clip` (in those coordinates)
// is where the painter may paint. Null where the painter transforms, clips, fades or blends
// otherwise, or paints on anything but a raster image of 32-bit pixels it alone holds.
struct Frame {
    QImage* image = nullptr;
    QPoint origin;
    QRect clip;
};

Frame frameOf(QPainter& painter)
{
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || painter.hasClipping() ||
        painter.opacity() < 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return {};
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return {};
    auto* image = static_cast<QImage*>(device);
    if ((image->format() != QImage::Format_ARGB32_Premultiplied &&
         image->format() != QImage::Format_RGB32) ||
        !image->isDetached())
        return {};
    // A widget's painter paints on its window's image at the widget's offset, within the region
    // being painted.
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.type() > QTransform::TxTranslate || toDevice.dx() != std::round(toDevice.dx()) ||
        toDevice.dy() != std::round(toDevice.dy()))
        return {};
    QRect clip = image->rect();
    if (const QRegion system = engine->systemClip(); !system.isEmpty()) {
        if (system.rectCount() != 1)
            return {};
        clip &= system.boundingRect();
    }
    const QPoint offset(int(toDevice.dx()), int(toDevice.dy()));
    return {image, -offset, clip.translated(-offset)};
}

// `image` (32-bit pixels) with its pixel (0, 0) at `at`, faded by `opacity`: straight onto the
// frame's pixels where there is a frame, else through the painter.
void paintImage(QPainter& painter, const Frame& frame, QPoint at, const QImage& image,
                double opacity = 1.0)
{
    if (!frame.image || image.depth() != 32) {
        painter.setOpacity(opacity);
        painter.drawImage(at, image);
        painter.setOpacity(1.0);
    } else if (image.format() == QImage::Format_RGB32 && opacity >= 1.0) {
        VLPixels::copy(*frame.image, frame.origin, frame.clip, image, at);
    } else {
        Q_ASSERT(image.format() == QImage::Format_ARGB32_Premultiplied);
        VLPixels::drawOver(*frame.image, frame.origin, frame.clip, image, at,
                           uint32_t(std::lround(qBound(0.0, opacity, 1.0) * 255.0)));
    }
}

// One of the covers moving between the middle and a side, drawn straight onto the image the
// painter paints on where it can be, else into an image of its own that is then drawn.
void paintMoving(QPainter& painter, const Frame& frame, const VLImageFlowRenderer::Layout& layout,
                 const VLImageFlowRenderer::Slide& slide, const QImage& cover,
                 VLImageFlowRenderer::MovingDetail detail)
{
    const int step = detail == VLImageFlowRenderer::MovingDetail::Half ? 2 : 1;
    const QRect bounds = VLImageFlowRenderer::cellBounds(layout, slide);
    if (frame.image) {
        VLCoverProjection::drawOver(*frame.image, frame.origin, frame.clip & bounds, cover,
                                    layout.side, slide.transform, slide.shade, step);
        return;
    }
    QImage moving(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    moving.fill(Qt::transparent);
    VLCoverProjection::drawOver(moving, bounds.topLeft(), bounds, cover, layout.side,
                                slide.transform, slide.shade, step);
    painter.drawImage(bounds.topLeft(), moving);
}

} // namespace

VLImageFlowRenderer::Layout VLImageFlowRenderer::layoutFor(const QSize& viewSize, int infoSpace)
{
    Layout layout;
    layout.viewSize = viewSize;
    // The cover and the upper part of its reflection stand above the titles; the block is
    // centred vertically when the width limits the covers.
    const double usable = qMax(40.0, viewSize.height() - infoSpace - 28.0);
    const double side = qMin(usable / 1.2, viewSize.width() * 0.42);
    layout.side = qMax(16, int(side));
    const double block = layout.side * 1.2 + infoSpace;
    const double top = qMax(14.0, (viewSize.height() - block) / 2.0);
    layout.center = QPointF(viewSize.width() / 2.0, top + layout.side / 2.0);
    layout.firstStep = layout.side * 0.66;
    layout.step = layout.side * 0.23;
    layout.titleTop = top + layout.side * 1.2 + 4;
    const double room = viewSize.width() / 2.0 - layout.firstStep;
    layout.sideCount = 1 + qMax(0, int(std::ceil(room / layout.step))) + 1;
    return layout;
}

VLImageFlowRenderer::MovingDetail VLImageFlowRenderer::movingDetail(const Layout& layout,
                                                                    double distance)
{
    return std::fabs(distance) > kFastDistance || layout.side > kSharpMovingSide
               ? MovingDetail::Half
               : MovingDetail::Full;
}

std::vector<VLImageFlowRenderer::Slide> VLImageFlowRenderer::slides(const Layout& layout,
                                                                    double position, int count)
{
    std::vector<Slide> result;
    if (count <= 0)
        return result;
    const int first = qMax(0, int(std::floor(position)) - layout.sideCount);
    const int last = qMin(count - 1, int(std::ceil(position)) + layout.sideCount);
    for (int i = first; i <= last; ++i) {
        const double d = i - position;
        const double a = std::fabs(d);
        const double sign = d < 0 ? -1.0 : 1.0;
        double x;
        double angle;
        double scale;
        if (a <= 1.0) {
            x = layout.center.x() + d * layout.firstStep;
            angle = -sign * a * kSideAngle;
            scale = 1.0 - (1.0 - kSideScale) * a;
        } else {
            x = layout.center.x() + sign * (layout.firstStep + (a - 1.0) * layout.step);
            angle = -sign * kSideAngle;
            scale = kSideScale;
        }
        Slide slide;
        slide.index = i;
        slide.offset = d;
        slide.transform = turned(angle, layout.side / 2.0, layout.side * 2.4) *
                          QTransform::fromScale(scale, scale) *
                          QTransform::fromTranslate(x, layout.center.y());
        // Side covers are dimmer; the outermost fade into the background.
        const double edge = qMax(0.0, a - (layout.sideCount - 2));
        slide.shade = qMin(1.0, qMin(a, 1.0) * kSideShade + edge * 0.6);
        result.push_back(slide);
    }
    std::stable_sort(result.begin(), result.end(), [](const Slide& a, const Slide& b) {
        return std::fabs(a.offset) > std::fabs(b.offset);
    });
    return result;
}

QPolygonF VLImageFlowRenderer::outline(const Layout& layout, const Slide& slide)
{
    const double h = layout.side / 2.0;
    return slide.transform.map(QPolygonF(QRectF(-h, -h, layout.side, layout.side)));
}

QRect VLImageFlowRenderer::cellBounds(const Layout& layout, const Slide& slide)
{
    const double h = layout.side / 2.0;
    const QRectF cell(-h, -h, layout.side, layout.side * (1.0 + kReflectionFraction));
    return slide.transform.mapRect(cell).toAlignedRect().adjusted(-2, -2, 2, 2);
}

void VLImageFlowRenderer::paintBackground(QPainter& painter, const Layout& layout)
{
    const QRectF area(QPointF(0, 0), QSizeF(layout.viewSize));
    QLinearGradient base(0, 0, 0, area.height());
    base.setColorAt(0.0, QColor(8, 8, 10));
    base.setColorAt(0.62, QColor(16, 16, 19));
    base.setColorAt(1.0, QColor(27, 27, 31));
    painter.fillRect(area, base);
    QRadialGradient glow(layout.center, layout.side * 1.6);
    glow.setColorAt(0, QColor(70, 78, 98, 60));
    glow.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillRect(area, glow);
}

void VLImageFlowRenderer::paintKept(QPainter& painter, const QImage& image)
{
    paintImage(painter, frameOf(painter), QPoint(0, 0), image);
}

void VLImageFlowRenderer::paintSlides(QPainter& painter, const Layout& layout,
                                      const std::vector<Slide>& slides, const CoverFor& coverFor,
                                      VLSideSurfaces& surfaces, MovingDetail detail)
{
    const double h = layout.side / 2.0;
    const Frame frame = frameOf(painter);
    // The covers standing at a side, by album: where their surfaces go, so that a surface leaves
    // alone what the opaque cover in front of it on its side covers anyway.
    struct Side {
        VLSideSurfaces::Surface surface;
        QPoint at;
        double opacity = 1;
    };
    std::map<int, Side> sides;
    for (const Slide& slide : slides) {
        const QImage* cover = coverFor(slide.index);
        if (!cover || cover->isNull() || std::fabs(slide.offset) < 1)
            continue;
        Side& side = sides[slide.index];
        side.surface = surfaces.surfaceFor(*cover, slide);
        const int x = int(std::lround(slide.transform.map(QPointF(0, 0)).x()));
        side.at = side.surface.origin + QPoint(x, 0);
        // The outermost covers fade into the background beyond the side's own shade.
        side.opacity = qMin(1.0, (1.0 - slide.shade) / (1.0 - kSideShade));
    }
    // The background, but not where an opaque side surface is drawn later: those pixels come
    // out the same whatever was under them.
    if (frame.image) {
        VLRowSpans hidden(frame.clip.top(), frame.clip.height());
        for (const auto& [index, side] : sides) {
            if (side.opacity < 1.0 || !side.surface.opaque)
                continue;
            const std::vector<VLPixels::Run>& runs = *side.surface.opaque;
            for (std::size_t row = 0; row < runs.size(); ++row)
                hidden.add(side.at.y() + int(row), side.at.x() + runs[row].begin,
                           side.at.x() + runs[row].end);
        }
        VLPixels::copy(*frame.image, frame.origin, frame.clip, surfaces.background(), QPoint(0, 0),
                       &hidden);
    } else {
        paintKept(painter, surfaces.background());
    }
    for (const Slide& slide : slides) {
        const QImage* cover = coverFor(slide.index);
        if (!cover || cover->isNull())
            continue;
        const double a = std::fabs(slide.offset);
        if (a < 1)
            surfaces.keep(*cover);
        if (a == 0 && cover->width() == layout.side &&
            slide.transform.type() <= QTransform::TxTranslate) {
            // The selected cover at its own size: its pixels as they are, on whole pixels.
            const QPointF corner = slide.transform.map(QPointF(-h, -h));
            paintImage(painter, frame,
                       QPoint(int(std::lround(corner.x())), int(std::lround(corner.y()))), *cover);
        } else if (a == 0) {
            painter.save();
            painter.setTransform(slide.transform, false);
            painter.drawImage(
                QRectF(-h, -h, layout.side, cover->height() * double(layout.side) / cover->width()),
                *cover);
            painter.restore();
        } else if (a >= 1) {
            const Side& side = sides.at(slide.index);
            if (side.opacity <= 0.001)
                continue;
            const auto front = sides.find(slide.index + (slide.offset < 0 ? 1 : -1));
            if (frame.image && front != sides.end() && front->second.opacity >= 1.0)
                VLPixels::drawOver(*frame.image, frame.origin, frame.clip, *side.surface.image,
                                   side.at, uint32_t(std::lround(side.opacity * 255.0)),
                                   front->second.surface.opaque, front->second.at);
            else
                paintImage(painter, frame, side.at, *side.surface.image, side.opacity);
        } else {
            paintMoving(painter, frame, layout, slide, *cover, detail);
        }
    }
}

void VLImageFlowRenderer::paintTexts(QPainter& painter, const Layout& layout, const Texts& texts)
{
    const double width = layout.viewSize.width() - 40;
    const QFontMetrics titleMetrics(texts.titleFont);
    const QFontMetrics subtitleMetrics(texts.subtitleFont);
    const QRectF titleBox(20, layout.titleTop, width, titleMetrics.height() + 2);
    const QRectF subtitleBox(20, titleBox.bottom() + 1, width, subtitleMetrics.height() + 2);
    painter.setFont(texts.titleFont);
    painter.setPen(QColor(0, 0, 0, 180));
    const QString title = titleMetrics.elidedText(texts.title, Qt::ElideRight, int(width));
    painter.drawText(titleBox.translated(0, 1), Qt::AlignHCenter | Qt::AlignTop, title);
    painter.setPen(QColor(245, 245, 245));
    painter.drawText(titleBox, Qt::AlignHCenter | Qt::AlignTop, title);
    painter.setFont(texts.subtitleFont);
    painter.setPen(QColor(150, 150, 158));
    painter.drawText(subtitleBox, Qt::AlignHCenter | Qt::AlignTop,
                     subtitleMetrics.elidedText(texts.subtitle, Qt::ElideRight, int(width)));
}
