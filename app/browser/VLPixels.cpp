/*
 * Copies and blends rectangles of 32-bit pixels between images placed in view coordinates. Both
 * drawing functions go through eachRow, which clips once and then hands a callback pointers to the
 * area's left pixel, so the callbacks reckon in view columns and subtract the area's left to
 * index. Blending sends each row to blendRow, which takes the widest vector step available and
 * leaves the rest to narrower ones. These must round alike, or a pixel's value would depend on
 * where it falls in the row. The runs opaqueRuns finds let drawOver pass over pixels that a later
 * image covers.
 */
#include "VLPixels.h"

#include "VLRowSpans.h"

#include <QImage>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace
{

// The rows of `source` at `at` within `clip` and `out` (all in view coordinates), each handed to
// `row(to, from, y, area)` from the area's left on: `y` the row's, `area` the whole area.
template<typename Row>
void eachRow(QImage& out, QPoint origin, const QRect& clip, const QImage& source, QPoint at,
             Row row)
{
    // An empty image or one outside the clip ends here, so the pointers below are formed only for
    // pixels both images have. With `origin` at x = 100 and the area starting at x = 110, `to`
    // starts 10 pixels into its row.
    const QRect area = clip & QRect(origin, out.size()) & QRect(at, source.size());
    if (area.isEmpty())
        return;
    // Strides count pixels, since the pointers step by uint32_t, and come from bytesPerLine
    // because a QImage's rows can be further apart than its width.
    const qsizetype outStride = out.bytesPerLine() / 4;
    const qsizetype sourceStride = source.bytesPerLine() / 4;
    // The non-const bits() first gives a shared `out` pixels of its own, so other holders of the
    // image don't see the writes.
    auto* to = reinterpret_cast<uint32_t*>(out.bits()) +
               qsizetype(area.top() - origin.y()) * outStride + (area.left() - origin.x());
    const auto* from = reinterpret_cast<const uint32_t*>(source.constBits()) +
                       qsizetype(area.top() - at.y()) * sourceStride + (area.left() - at.x());
    for (int y = area.top(); y <= area.bottom(); ++y, to += outStride, from += sourceStride)
        row(to, from, y, area);
}

} // namespace

void VLPixels::copy(QImage& out, QPoint origin, const QRect& clip, const QImage& source, QPoint at,
                    const VLRowSpans* except)
{
    Q_ASSERT(out.depth() == 32 && source.depth() == 32);
    eachRow(out, origin, clip, source, at,
            [except](uint32_t* to, const uint32_t* from, int y, const QRect& area) {
                // `x` is the first column not yet dealt with; this relies on the spans being in
                // order. For area columns 10 to 19 and spans [5, 12) and [15, 17), the first
                // copies nothing and moves x to 12, the second copies 12 to 14, and the last call
                // copies 17 to 19.
                int x = area.left();
                auto copyTo = [&](int end) {
                    if (end > x)
                        std::memcpy(to + (x - area.left()), from + (x - area.left()),
                                    std::size_t(end - x) * 4);
                };
                if (except)
                    for (const Run& span : except->row(y)) {
                        copyTo(qMin(span.begin, area.right() + 1));
                        x = qMax(x, span.end);
                    }
                copyTo(area.right() + 1);
            });
}

std::vector<VLPixels::Run> VLPixels::opaqueRuns(const QImage& image)
{
    Q_ASSERT(image.format() == QImage::Format_ARGB32_Premultiplied);
    std::vector<Run> runs(std::size_t(qMax(0, image.height())));
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        // Starts as {0, 0}, and only a strictly longer run replaces it, so the leftmost of equal
        // runs stays. Alphas 255, 255, 0, 255, 255, 255 give {0, 2}, then {3, 6}.
        Run& longest = runs[std::size_t(y)];
        for (int x = 0; x < width;) {
            if (row[x] >> 24 != 255) {
                ++x;
                continue;
            }
            const int begin = x;
            while (x < width && row[x] >> 24 == 255)
                ++x;
            if (x - begin > longest.end - longest.begin)
                longest = {begin, x};
        }
    }
    return runs;
}

namespace
{

#if defined(__x86_64__)

// Built for AVX2, run only where the processor has it (hasAvx2).
#define VL_AVX2 __attribute__((target("avx2")))

// Each 16-bit channel times `by` / 255, rounded as scaled() does.
VL_AVX2 inline __m256i scaledBy(__m256i channels, __m256i by)
{
    // Divides by 255 without a division: 200 * 128 = 25600, plus 25600 >> 8 = 100, plus 128 is
    // 25828, and >> 8 gives 100. The largest sum, from 255 * 255, is 65407, so an unsigned 16-bit
    // lane never overflows.
    __m256i t = _mm256_mullo_epi16(channels, by);
    t = _mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), _mm256_set1_epi16(0x80));
    return _mm256_srli_epi16(t, 8);
}

// The eight premultiplied pixels `q` over the eight at `pixel`, as storeOver does four.
VL_AVX2 inline void storeOverEight(uint32_t* pixel, __m256i q)
{
    const __m256i zero = _mm256_setzero_si256();
    // The mask picks bit 3 of every four, the alpha byte of each pixel. Only eight opaque pixels
    // take this path; a mixed group goes through the arithmetic below.
    if ((unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(q, _mm256_set1_epi32(-1)))) &
         0x88888888u) == 0x88888888u) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel), q);
        return;
    }
    if (unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi32(q, zero))) == 0xffffffffu)
        return;
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixel));
    // For alphas up to 255 the xor is 255 - alpha. It is copied to the upper half of the pixel,
    // and the shuffles below then double each pixel, so that all four 16-bit channels meet their
    // own pixel's factor.
    __m256i inverse = _mm256_xor_si256(_mm256_srli_epi32(q, 24), _mm256_set1_epi32(0xff));
    inverse = _mm256_or_si256(inverse, _mm256_slli_epi32(inverse, 16));
    const __m256i lo = scaledBy(_mm256_unpacklo_epi8(d, zero),
                                _mm256_shuffle_epi32(inverse, _MM_SHUFFLE(1, 1, 0, 0)));
    const __m256i hi = scaledBy(_mm256_unpackhi_epi8(d, zero),
                                _mm256_shuffle_epi32(inverse, _MM_SHUFFLE(3, 3, 2, 2)));
    // Unpacking and packing both work within 128-bit halves, so the pixels return to their order.
    // The bytes can't wrap: a premultiplied channel is at most alpha, and the scaled one at most
    // 255 - alpha.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel),
                        _mm256_add_epi8(q, _mm256_packus_epi16(lo, hi)));
}

// What blendRow does, eight pixels at a time (the same arithmetic in each 128-bit half as its
// SSE2 loop, so the same pixels); returns how many it did.
VL_AVX2 int blendEight(uint32_t* to, const uint32_t* from, int n, uint32_t fade)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i by = _mm256_set1_epi16(short(fade));
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + x));
        if (fade != 255)
            q = _mm256_packus_epi16(scaledBy(_mm256_unpacklo_epi8(q, zero), by),
                                    scaledBy(_mm256_unpackhi_epi8(q, zero), by));
        storeOverEight(to + x, q);
    }
    return x;
}

#undef VL_AVX2

bool hasAvx2()
{
    // A function-local static, so the processor is asked once even when several threads get here
    // together.
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

#endif

// `n` pixels of `from` over `to`, faded by `fade` (0 to 255).
void blendRow(uint32_t* to, const uint32_t* from, int n, uint32_t fade)
{
    // Each loop carries on from the `x` the one before reached: 15 pixels go as eight, four and
    // three. A count of 0 touches nothing.
    int x = 0;
#if defined(__x86_64__)
    if (hasAvx2())
        x = blendEight(to, from, n, fade);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i by = _mm_set1_epi16(short(fade));
    const __m128i round = _mm_set1_epi16(0x80);
    auto faded = [&](__m128i channels) {
        __m128i t = _mm_mullo_epi16(channels, by);
        t = _mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), round);
        return _mm_srli_epi16(t, 8);
    };
    for (; x + 4 <= n; x += 4) {
        __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        if (fade != 255)
            q = _mm_packus_epi16(faded(_mm_unpacklo_epi8(q, zero)),
                                 faded(_mm_unpackhi_epi8(q, zero)));
        VLPixels::storeOver(to + x, q);
    }
#endif
    for (; x < n; ++x)
        to[x] = VLPixels::over(fade == 255 ? from[x] : VLPixels::scaled(from[x], fade), to[x]);
}

} // namespace

void VLPixels::drawOver(QImage& out, QPoint origin, const QRect& clip, const QImage& source,
                        QPoint at, uint32_t opacity, const std::vector<Run>* hidden,
                        QPoint hiddenAt)
{
    Q_ASSERT(source.format() == QImage::Format_ARGB32_Premultiplied);
    Q_ASSERT(out.format() == QImage::Format_ARGB32_Premultiplied ||
             out.format() == QImage::Format_RGB32);
    if (opacity == 0)
        return;
    // blendRow multiplies in 16-bit lanes, which have room for factors up to 255, so a larger
    // opacity is brought down to that.
    const uint32_t fade = qMin(opacity, 255u);
    eachRow(out, origin, clip, source, at,
            [&](uint32_t* to, const uint32_t* from, int y, const QRect& area) {
                // Without a run for this row the skipped part is empty and stands at the right
                // edge, so the first blendRow draws the whole row and the second gets 0 pixels.
                // For area columns 10 to 29, `hiddenAt.x()` 5 and run {10, 20}, columns 15 to 24
                // are skipped and five are drawn on either side.
                int skipBegin = area.right() + 1;
                int skipEnd = skipBegin;
                if (hidden) {
                    const int row = y - hiddenAt.y();
                    if (row >= 0 && row < int(hidden->size())) {
                        const Run& run = (*hidden)[std::size_t(row)];
                        skipBegin = qBound(area.left(), hiddenAt.x() + run.begin, area.right() + 1);
                        skipEnd = qBound(skipBegin, hiddenAt.x() + run.end, area.right() + 1);
                    }
                }
                const int skipped = skipEnd - area.left();
                blendRow(to, from, skipBegin - area.left(), fade);
                blendRow(to + skipped, from + skipped, area.right() + 1 - skipEnd, fade);
            });
}
