#pragma once

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class QImage;
class VLRowSpans;

// Premultiplied 32-bit pixels (0xAARRGGBB) blended the way the cover flow draws them, the same
// bit for bit one at a time, four at a time with SSE2 and, where the processor has AVX2, eight at
// a time (drawOver). Any thread.
namespace VLPixels
{

// Each of the four channels times a / 255, rounded.
inline uint32_t scaled(uint32_t x, uint32_t a)
{
    uint32_t rb = (x & 0x00ff00ffu) * a;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu) + 0x00800080u) >> 8) & 0x00ff00ffu;
    uint32_t ag = ((x >> 8) & 0x00ff00ffu) * a;
    ag = (ag + ((ag >> 8) & 0x00ff00ffu) + 0x00800080u) & 0xff00ff00u;
    return rb | ag;
}

// The premultiplied pixel `p` over `d`. An opaque `d` stays opaque.
inline uint32_t over(uint32_t p, uint32_t d)
{
    const uint32_t alpha = p >> 24;
    if (alpha == 255)
        return p;
    return alpha == 0 ? d : p + scaled(d, 255 - alpha);
}

#if defined(__SSE2__)
// The four premultiplied pixels `q` over the four at `pixel`, each as over() has it.
inline void storeOver(uint32_t* pixel, __m128i q)
{
    const __m128i zero = _mm_setzero_si128();
    if ((_mm_movemask_epi8(_mm_cmpeq_epi8(q, _mm_set1_epi32(-1))) & 0x8888) == 0x8888) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel), q);
        return;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(q, zero)) == 0xffff)
        return;
    // d (255 - alpha) / 255 rounded as scaled() does, on each channel: exact for every alpha,
    // 255 leaving q and 0 leaving d.
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel));
    __m128i inverse = _mm_xor_si128(_mm_srli_epi32(q, 24), _mm_set1_epi32(0xff));
    inverse = _mm_or_si128(inverse, _mm_slli_epi32(inverse, 16)); // in both halves of a pixel
    const __m128i round = _mm_set1_epi16(0x80);
    auto scale = [&](__m128i channels, __m128i by) {
        __m128i t = _mm_mullo_epi16(channels, by);
        t = _mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), round);
        return _mm_srli_epi16(t, 8);
    };
    const __m128i lo =
        scale(_mm_unpacklo_epi8(d, zero), _mm_shuffle_epi32(inverse, _MM_SHUFFLE(1, 1, 0, 0)));
    const __m128i hi =
        scale(_mm_unpackhi_epi8(d, zero), _mm_shuffle_epi32(inverse, _MM_SHUFFLE(3, 3, 2, 2)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel), _mm_add_epi8(q, _mm_packus_epi16(lo, hi)));
}
#endif

// The pixels [begin, end) of a row.
struct Run {
    int begin = 0;
    int end = 0;
};

// The longest run of opaque pixels (alpha 255) in each row of `image` (ARGB32 premultiplied),
// empty in a row without one.
std::vector<Run> opaqueRuns(const QImage& image);

// Copies `source` (32-bit pixels) with its pixel (0, 0) at `at` into `out` (of the same depth),
// whose pixel (0, 0) stands at `origin`, within `clip`; all in view coordinates. With `except`,
// the pixels of its spans (view columns of view rows) are left as they are.
void copy(QImage& out, QPoint origin, const QRect& clip, const QImage& source, QPoint at,
          const VLRowSpans* except = nullptr);

// Draws `source` (ARGB32 premultiplied), its pixel (0, 0) at `at`, over `out` (ARGB32
// premultiplied, or RGB32, which stays opaque) within `clip`, as over() does each pixel, the
// source first faded as scaled() does by `opacity` (0 to 255). With `hidden`, the opaque runs of
// an image at `hiddenAt` that is drawn over this one later (opaque there, so hiding whatever
// this one puts there), those pixels are left as they are.
void drawOver(QImage& out, QPoint origin, const QRect& clip, const QImage& source, QPoint at,
              uint32_t opacity = 255, const std::vector<Run>* hidden = nullptr,
              QPoint hiddenAt = {});

} // namespace VLPixels
