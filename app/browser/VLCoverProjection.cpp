#include "VLCoverProjection.h"

#include <QImage>
#include <QTransform>
#include <cmath>
#include <cstdint>

namespace
{

// (a * (256 - f) + b * f) / 256 on each of the four 8-bit channels; f in 0 .. 255.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t f)
{
    const uint32_t g = 256 - f;
    const uint32_t rb = (((a & 0x00ff00ffu) * g + (b & 0x00ff00ffu) * f) >> 8) & 0x00ff00ffu;
    const uint32_t ag = (((a >> 8) & 0x00ff00ffu) * g + ((b >> 8) & 0x00ff00ffu) * f) & 0xff00ff00u;
    return rb | ag;
}

// The colour channels times keep / 256, the alpha as it is.
inline uint32_t darken(uint32_t p, uint32_t keep)
{
    const uint32_t rb = (((p & 0x00ff00ffu) * keep) >> 8) & 0x00ff00ffu;
    const uint32_t g = (((p & 0x0000ff00u) * keep) >> 8) & 0x0000ff00u;
    return (p & 0xff000000u) | rb | g;
}

} // namespace

void VLCoverProjection::draw(QImage& out, QPoint origin, const QImage& cover, double side,
                             const QTransform& transform, double shade, bool smooth)
{
    if (cover.isNull() || out.isNull() || side <= 0)
        return;
    Q_ASSERT(cover.format() == QImage::Format_ARGB32_Premultiplied);
    Q_ASSERT(out.format() == QImage::Format_ARGB32_Premultiplied);
    bool invertible = false;
    const QTransform inverse = transform.inverted(&invertible);
    if (!invertible)
        return;
    const int width = cover.width();
    const int height = cover.height();
    const double h = side / 2.0;
    const double k = width / side;  // cover pixels per unit of cover coordinates
    const double tall = height / k; // the cover with its reflection, in units
    const QRect area = transform.mapRect(QRectF(-h, -h, side, tall))
                           .toAlignedRect()
                           .adjusted(-1, -1, 1, 1)
                           .intersected(QRect(origin, out.size()));
    if (area.isEmpty())
        return;
    const double middle = transform.map(QPointF(0, 0)).y();
    const uint32_t keep = uint32_t(std::lround(256.0 * (1.0 - qBound(0.0, shade, 1.0))));
    const qsizetype srcStride = cover.bytesPerLine() / 4;
    const auto* src = reinterpret_cast<const uint32_t*>(cover.constBits());
    const qsizetype outStride = out.bytesPerLine() / 4;
    auto* dst = reinterpret_cast<uint32_t*>(out.bits());

    for (int X = area.left(); X <= area.right(); ++X) {
        const double x = inverse.map(QPointF(X + 0.5, middle)).x();
        const double u = (x + h) * k - 0.5;
        if (u <= -1.0 || u >= width)
            continue;
        const double y0 = transform.map(QPointF(x, 0)).y();
        const double g = transform.map(QPointF(x, 1)).y() - y0; // view pixels per unit
        if (g <= 0)
            continue;
        const int c0 = int(std::floor(u));
        const uint32_t fu = uint32_t((u - c0) * 256.0);
        const bool has0 = c0 >= 0;
        const bool has1 = c0 + 1 < width;
        const int first = qMax(area.top(), int(std::floor(y0 - h * g)));
        const int last = qMin(area.bottom(), int(std::ceil(y0 + (tall - h) * g)));
        // The source row of each destination row, in 16.16 fixed point, one step a row.
        int64_t v = std::llround((((first + 0.5 - y0) / g + h) * k - 0.5) * 65536.0);
        const int64_t dv = std::llround(k / g * 65536.0);
        auto at = [&](int row, int column, bool has) -> uint32_t {
            return has && row >= 0 && row < height ? src[row * srcStride + column] : 0u;
        };
        uint32_t* pixel = dst + (first - origin.y()) * outStride + (X - origin.x());
        const bool inside = has0 && has1;
        for (int Y = first; Y <= last; ++Y, v += dv, pixel += outStride) {
            const int r0 = int(v >> 16);
            if (r0 < -1 || r0 >= height)
                continue;
            uint32_t p;
            if (!smooth) {
                // Nearest row: one blend a pixel, for covers that move.
                const int row = qBound(0, int((v + 0x8000) >> 16), height - 1);
                const uint32_t* line = src + row * srcStride + c0;
                p = inside ? mix(line[0], line[1], fu)
                           : mix(at(row, c0, has0), at(row, c0 + 1, has1), fu);
            } else if (inside && r0 >= 0 && r0 + 1 < height) {
                const uint32_t* line = src + r0 * srcStride + c0;
                const uint32_t fv = uint32_t((v >> 8) & 0xff);
                p = mix(mix(line[0], line[1], fu), mix(line[srcStride], line[srcStride + 1], fu),
                        fv);
            } else {
                const uint32_t fv = uint32_t((v >> 8) & 0xff);
                const uint32_t above = mix(at(r0, c0, has0), at(r0, c0 + 1, has1), fu);
                const uint32_t below = mix(at(r0 + 1, c0, has0), at(r0 + 1, c0 + 1, has1), fu);
                p = mix(above, below, fv);
            }
            *pixel = keep == 256 ? p : darken(p, keep);
        }
    }
}
