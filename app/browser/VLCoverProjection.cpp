#include "VLCoverProjection.h"

#include "VLPixels.h"

#include <QImage>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{

using VLPixels::over;

// How many rows ahead a walk down a column asks for the cover's lines: the processor does not
// guess strides as long as a cover's row. The best of 8, 16, 24 and 32 at 3840x2160.
constexpr int kAhead = 16;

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

// The weights of a column's two source columns, for the alpha and, darkened, for the colours.
// With SSE2, as the eight 16-bit lanes a pair of pixels spreads to: blue, green, red and alpha of
// the first, then of the second.
struct Weights {
#if defined(__SSE2__)
    __m128i lanes;
#else
    uint32_t g, f, gk, fk;
#endif
};

Weights weightsOf(uint32_t f, uint32_t keep)
{
    const uint32_t g = 256 - f;
    const uint32_t gk = (g * keep) >> 8;
    const uint32_t fk = (f * keep) >> 8;
#if defined(__SSE2__)
    return {_mm_setr_epi16(short(gk), short(gk), short(gk), short(g), short(fk), short(fk),
                           short(fk), short(f))};
#else
    return {g, f, gk, fk};
#endif
}

// darken(mix(a, b, f), keep) in one pass, rounded once. Premultiplied stays premultiplied: the
// colour weights are at most the alpha's.
inline uint32_t shadedMix(uint32_t a, uint32_t b, const Weights& w)
{
#if defined(__SSE2__)
    __m128i x = _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(a)), _mm_cvtsi32_si128(int(b)));
    x = _mm_mullo_epi16(_mm_unpacklo_epi8(x, _mm_setzero_si128()), w.lanes);
    x = _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_si128(x, 8)), 8);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(x, x)));
#else
    const uint32_t rb = (((a & 0x00ff00ffu) * w.gk + (b & 0x00ff00ffu) * w.fk) >> 8) & 0x00ff00ffu;
    const uint32_t g = (((a & 0x0000ff00u) * w.gk + (b & 0x0000ff00u) * w.fk) >> 8) & 0x0000ff00u;
    const uint32_t alpha = (((a >> 24) * w.g + (b >> 24) * w.f) << 16) & 0xff000000u;
    return alpha | rb | g;
#endif
}

// The source row nearest the 16.16 row `v`.
inline int rowOf(int64_t v)
{
    return int((v + 0x8000) >> 16);
}

// The inner loop of almost every column of a moving cover: `count` samples down the column, one
// pair of source pixels each, blended over `step` by `step` pixels from `pixel` on (`wide`: the
// second pixel of a row is inside, `full`: so is the second row of the last sample).
template<int step>
void walk(uint32_t* pixel, qsizetype outStride, int64_t v, int64_t dv, int count,
          const uint32_t* column, qsizetype srcStride, const Weights& w, bool wide, bool full)
{
    for (int j = 0; j < count; ++j, v += dv, pixel += step * outStride) {
        const uint32_t* line = column + rowOf(v) * srcStride;
        const uint32_t q = shadedMix(line[0], line[1], w);
        pixel[0] = over(q, pixel[0]);
        if constexpr (step == 2) {
            if (wide)
                pixel[1] = over(q, pixel[1]);
            if (j + 1 < count || full) {
                pixel[outStride] = over(q, pixel[outStride]);
                if (wide)
                    pixel[outStride + 1] = over(q, pixel[outStride + 1]);
            }
        }
    }
}

// What every column of one drawing shares.
struct Projection {
    const uint32_t* src = nullptr;
    qsizetype srcStride = 0;
    int width = 0;
    int height = 0;
    double h = 0;      // half the side, in cover coordinates
    double k = 0;      // cover pixels per unit of cover coordinates
    double tall = 0;   // the cover with its reflection, in units
    double middle = 0; // the view's y of the cover's centre
    QTransform transform;
    QTransform inverse;
    QRect area; // the view pixels the cover may touch, within the destination
    uint32_t keep = 256;
};

// One destination column: the source column c0 (and c0 + 1, weighted fu / 256) and, for rows
// first .. last taken every `step` pixels, the source row in 16.16 fixed point from v, dv a step.
struct Column {
    int c0 = 0;
    uint32_t fu = 0;
    bool has0 = false;
    bool has1 = false;
    int first = 0;
    int last = -1;
    int64_t v = 0;
    int64_t dv = 0;
};

std::optional<Projection> projectionOf(const QRect& bounds, const QImage& cover, double side,
                                       const QTransform& transform, double shade)
{
    if (cover.isNull() || bounds.isEmpty() || side <= 0)
        return std::nullopt;
    Q_ASSERT(cover.format() == QImage::Format_ARGB32_Premultiplied);
    Projection p;
    bool invertible = false;
    p.inverse = transform.inverted(&invertible);
    if (!invertible)
        return std::nullopt;
    p.transform = transform;
    p.width = cover.width();
    p.height = cover.height();
    p.h = side / 2.0;
    p.k = p.width / side;
    p.tall = p.height / p.k;
    p.area = transform.mapRect(QRectF(-p.h, -p.h, side, p.tall))
                 .toAlignedRect()
                 .adjusted(-1, -1, 1, 1)
                 .intersected(bounds);
    if (p.area.isEmpty())
        return std::nullopt;
    p.middle = transform.map(QPointF(0, 0)).y();
    p.keep = uint32_t(std::lround(256.0 * (1.0 - qBound(0.0, shade, 1.0))));
    p.srcStride = cover.bytesPerLine() / 4;
    p.src = reinterpret_cast<const uint32_t*>(cover.constBits());
    return p;
}

// The column seen at the view's x `centre`, sampled every `step` rows; false where the cover
// leaves it empty.
bool columnAt(const Projection& p, double centre, int step, Column& c)
{
    const double x = p.inverse.map(QPointF(centre, p.middle)).x();
    const double u = (x + p.h) * p.k - 0.5;
    if (u <= -1.0 || u >= p.width)
        return false;
    const double y0 = p.transform.map(QPointF(x, 0)).y();
    const double g = p.transform.map(QPointF(x, 1)).y() - y0; // view pixels per unit
    if (g <= 0)
        return false;
    c.c0 = int(std::floor(u));
    c.fu = uint32_t((u - c.c0) * 256.0);
    c.has0 = c.c0 >= 0;
    c.has1 = c.c0 + 1 < p.width;
    c.first = qMax(p.area.top(), int(std::floor(y0 - p.h * g)));
    // Samples of two by two pixels stand on one grid in every column, from the area's top.
    c.first -= (c.first - p.area.top()) % step;
    c.last = qMin(p.area.bottom(), int(std::ceil(y0 + (p.tall - p.h) * g)));
    c.v = std::llround((((c.first + step / 2.0 - y0) / g + p.h) * p.k - 0.5) * 65536.0);
    c.dv = std::llround(p.k / g * 65536.0) * step;
    return c.first <= c.last && c.dv > 0;
}

// The pixel of `p`'s source at (row, column), transparent outside it.
inline uint32_t sourceAt(const Projection& p, int row, int column)
{
    return row >= 0 && row < p.height && column >= 0 && column < p.width
               ? p.src[row * p.srcStride + column]
               : 0u;
}

// The samples j (0 .. count - 1) of a column whose nearest source row, of v + j dv, lies within
// the cover, as [begin, end).
std::pair<int, int> rowsInside(const Column& c, int count, int height)
{
    const int64_t low = -0x8000;
    const int64_t high = (int64_t(height) << 16) - 0x8000;
    auto ceilDiv = [](int64_t a, int64_t b) { return (a + b - 1) / b; };
    const int64_t begin = c.v >= low ? 0 : ceilDiv(low - c.v, c.dv);
    const int64_t end = c.v >= high ? 0 : ceilDiv(high - c.v, c.dv);
    return {int(qMin<int64_t>(begin, count)), int(qMin<int64_t>(end, count))};
}

} // namespace

void VLCoverProjection::draw(QImage& out, QPoint origin, const QImage& cover, double side,
                             const QTransform& transform, double shade)
{
    if (out.isNull())
        return;
    Q_ASSERT(out.format() == QImage::Format_ARGB32_Premultiplied);
    const auto projection = projectionOf(QRect(origin, out.size()), cover, side, transform, shade);
    if (!projection)
        return;
    const Projection& p = *projection;
    const int height = p.height;
    const qsizetype srcStride = p.srcStride;
    const uint32_t* src = p.src;
    const uint32_t keep = p.keep;
    const qsizetype outStride = out.bytesPerLine() / 4;
    auto* dst = reinterpret_cast<uint32_t*>(out.bits());

    for (int X = p.area.left(); X <= p.area.right(); ++X) {
        Column c;
        if (!columnAt(p, X + 0.5, 1, c))
            continue;
        const int c0 = c.c0;
        const uint32_t fu = c.fu;
        const bool has0 = c.has0;
        const bool has1 = c.has1;
        int64_t v = c.v;
        auto at = [&](int row, int column, bool has) -> uint32_t {
            return has ? sourceAt(p, row, column) : 0u;
        };
        uint32_t* pixel = dst + (c.first - origin.y()) * outStride + (X - origin.x());
        const bool inside = has0 && has1;
        const int64_t lastRow = int64_t(height - 1) << 16;
        for (int Y = c.first; Y <= c.last; ++Y, v += c.dv, pixel += outStride) {
            // Down a column each row of the destination reads new lines of the cover.
            __builtin_prefetch(src +
                               (qBound(int64_t(0), v + kAhead * c.dv, lastRow) >> 16) * srcStride +
                               qMax(c0, 0));
            const int r0 = int(v >> 16);
            if (r0 < -1 || r0 >= height)
                continue;
            uint32_t q;
            if (inside && r0 >= 0 && r0 + 1 < height) {
                const uint32_t* line = src + r0 * srcStride + c0;
                const uint32_t fv = uint32_t((v >> 8) & 0xff);
                q = mix(mix(line[0], line[1], fu), mix(line[srcStride], line[srcStride + 1], fu),
                        fv);
            } else {
                const uint32_t fv = uint32_t((v >> 8) & 0xff);
                const uint32_t above = mix(at(r0, c0, has0), at(r0, c0 + 1, has1), fu);
                const uint32_t below = mix(at(r0 + 1, c0, has0), at(r0 + 1, c0 + 1, has1), fu);
                q = mix(above, below, fv);
            }
            *pixel = keep == 256 ? q : darken(q, keep);
        }
    }
}

namespace
{

// One sample column of a drawing onto the frame: its samples whose source row lies inside the
// cover, the first at view (x, y), the next `step` rows further down each.
struct Samples {
    int x = 0;
    int y = 0;
    int count = 0;
    int64_t v = 0; // the first sample's source row, 16.16
    int64_t dv = 0;
    int c0 = 0;
    bool inside = false; // both source columns are inside the cover
    Weights w;
};

// What every sample column of one drawing onto the frame shares.
struct Target {
    const Projection& p;
    uint32_t* dst;
    QPoint origin;
    qsizetype outStride;
    int right;
    int bottom;
    int step;

    uint32_t* pixelAt(int x, int y) const
    {
        return dst + qsizetype(y - origin.y()) * outStride + (x - origin.x());
    }

    // Samples first .. last - 1 of `s`, one at a time.
    void walkSome(const Samples& s, int first, int last) const
    {
        if (first >= last)
            return;
        const int y = s.y + first * step;
        uint32_t* pixel = pixelAt(s.x, y);
        const int64_t v = s.v + first * s.dv;
        const int count = last - first;
        if (s.inside) {
            const auto walkColumn = step == 1 ? walk<1> : walk<2>;
            walkColumn(pixel, outStride, v, s.dv, count, p.src + s.c0, p.srcStride, s.w,
                       s.x < right, y + step * count - 1 <= bottom);
            return;
        }
        // The cover's first or last column: its neighbour outside is transparent.
        for (int j = 0, Y = y; j < count; ++j, Y += step, pixel += step * outStride) {
            const int row = rowOf(v + j * s.dv);
            const uint32_t q = shadedMix(sourceAt(p, row, s.c0), sourceAt(p, row, s.c0 + 1), s.w);
            for (int dy = 0; dy < step && Y + dy <= bottom; ++dy)
                for (int dx = 0; dx < step && s.x + dx <= right; ++dx)
                    pixel[dy * outStride + dx] = over(q, pixel[dy * outStride + dx]);
        }
    }

#if defined(__SSE2__)
    // Four neighbouring sample columns together, in the rows all four have inside the cover: the
    // same pixels as walkSome, four a row at once.
    void walkFour(const Samples* s) const;
#endif
};

#if defined(__SSE2__)

void Target::walkFour(const Samples* s) const
{
    // The rows all four have inside, on the sample grid they share; for two by two samples, only
    // those whose second row is inside the area too.
    int top = s[0].y;
    int end = s[0].y + step * s[0].count;
    for (int i = 1; i < 4; ++i) {
        top = qMax(top, s[i].y);
        end = qMin(end, s[i].y + step * s[i].count);
    }
    end = qMin(end, top + (bottom + 1 - top) / step * step);
    if (end <= top) {
        for (int i = 0; i < 4; ++i)
            walkSome(s[i], 0, s[i].count);
        return;
    }
    const uint32_t* line[4];
    int64_t v[4];
    int64_t dv[4];
    for (int i = 0; i < 4; ++i) {
        const int before = (top - s[i].y) / step;
        walkSome(s[i], 0, before);
        walkSome(s[i], (end - s[i].y) / step, s[i].count);
        line[i] = p.src + s[i].c0;
        v[i] = s[i].v + before * s[i].dv + 0x8000;
        dv[i] = s[i].dv;
    }
    const __m128i zero = _mm_setzero_si128();
    uint32_t* pixel = pixelAt(s[0].x, top);
    const qsizetype srcStride = p.srcStride;
    const int64_t lastRow = int64_t(p.height - 1) << 16;
    for (int Y = top; Y < end; Y += step, pixel += step * outStride) {
        // The lines kAhead samples on, of the first and the last column (the middle two lie
        // between them).
        for (int i : {0, 3})
            _mm_prefetch(reinterpret_cast<const char*>(
                             line[i] + (qMin(v[i] + kAhead * dv[i], lastRow) >> 16) * srcStride),
                         _MM_HINT_T0);
        // Each column's pair of source pixels, mixed and shaded by its weights.
        __m128i m[4];
        for (int i = 0; i < 4; ++i) {
            const __m128i pair = _mm_loadl_epi64(
                reinterpret_cast<const __m128i*>(line[i] + (v[i] >> 16) * srcStride));
            m[i] = _mm_mullo_epi16(_mm_unpacklo_epi8(pair, zero), s[i].w.lanes);
            v[i] += dv[i];
        }
        const __m128i first =
            _mm_add_epi16(_mm_unpacklo_epi64(m[0], m[1]), _mm_unpackhi_epi64(m[0], m[1]));
        const __m128i second =
            _mm_add_epi16(_mm_unpacklo_epi64(m[2], m[3]), _mm_unpackhi_epi64(m[2], m[3]));
        const __m128i q = _mm_packus_epi16(_mm_srli_epi16(first, 8), _mm_srli_epi16(second, 8));
        if (step == 1) {
            VLPixels::storeOver(pixel, q);
        } else {
            const __m128i left = _mm_unpacklo_epi32(q, q);
            const __m128i right = _mm_unpackhi_epi32(q, q);
            VLPixels::storeOver(pixel, left);
            VLPixels::storeOver(pixel + 4, right);
            VLPixels::storeOver(pixel + outStride, left);
            VLPixels::storeOver(pixel + outStride + 4, right);
        }
    }
}

#endif

} // namespace

void VLCoverProjection::drawOver(QImage& out, QPoint origin, const QRect& clip, const QImage& cover,
                                 double side, const QTransform& transform, double shade, int step)
{
    if (out.isNull())
        return;
    Q_ASSERT(out.format() == QImage::Format_ARGB32_Premultiplied ||
             out.format() == QImage::Format_RGB32);
    Q_ASSERT(step == 1 || step == 2);
    const auto projection =
        projectionOf(clip.intersected(QRect(origin, out.size())), cover, side, transform, shade);
    if (!projection)
        return;
    const Projection& p = *projection;
    const Target target{p,
                        reinterpret_cast<uint32_t*>(out.bits()),
                        origin,
                        out.bytesPerLine() / 4,
                        p.area.right(),
                        p.area.bottom(),
                        step};

    // Sample columns inside the cover are walked four at a time where four neighbours are; the
    // others one by one.
    Samples group[4];
    int grouped = 0;
    for (int X = p.area.left(); X <= target.right; X += step) {
        Column c;
        if (!columnAt(p, X + step / 2.0, step, c))
            continue;
        const int count = (c.last - c.first) / step + 1;
        const auto [begin, end] = rowsInside(c, count, p.height);
        if (begin >= end)
            continue;
        Samples s;
        s.x = X;
        s.y = c.first + begin * step;
        s.count = end - begin;
        s.v = c.v + begin * c.dv;
        s.dv = c.dv;
        s.c0 = c.c0;
        s.inside = c.has0 && c.has1;
        s.w = weightsOf(c.fu, p.keep);
#if defined(__SSE2__)
        // Four in a row: each the next sample column, all inside the area's width.
        const bool joins = s.inside && X + step - 1 <= target.right &&
                           (grouped == 0 || group[grouped - 1].x + step == X);
        if (!joins) {
            for (int i = 0; i < grouped; ++i)
                target.walkSome(group[i], 0, group[i].count);
            grouped = 0;
            target.walkSome(s, 0, s.count);
            continue;
        }
        group[grouped++] = s;
        if (grouped == 4) {
            target.walkFour(group);
            grouped = 0;
        }
#else
        target.walkSome(s, 0, s.count);
#endif
    }
    for (int i = 0; i < grouped; ++i)
        target.walkSome(group[i], 0, group[i].count);
}
