#include "browser/VLPixels.h"

#include <QImage>
#include <gtest/gtest.h>
#include <random>

namespace
{

// A premultiplied pixel: opaque, clear or translucent, about a third each.
uint32_t anyPixel(std::mt19937& random)
{
    const uint32_t kind = random() % 3;
    const uint32_t alpha = kind == 0 ? 255 : kind == 1 ? 0 : random() % 256;
    const auto channel = [&] { return alpha == 0 ? 0u : uint32_t(random() % (alpha + 1)); };
    return alpha << 24 | channel() << 16 | channel() << 8 | channel();
}

// Rows long and short (every tail length of the four- and eight-pixel loops), some all opaque or
// all clear so that the loops' shortcuts are taken.
QImage anySource(int width, int height, std::mt19937& random)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        const int kind = y % 4;
        for (int x = 0; x < width; ++x)
            row[x] = kind == 0   ? 0xff000000u | (random() & 0xffffffu)
                     : kind == 1 ? 0u
                                 : anyPixel(random);
    }
    return image;
}

uint32_t pixelAt(const QImage& image, int x, int y)
{
    return reinterpret_cast<const uint32_t*>(image.constScanLine(y))[x];
}

} // namespace

// The blend onto the frame, whichever loops the processor runs (eight, four or one pixel at a
// time), gives each pixel as over() and scaled() do one at a time.
TEST(VLPixels, DrawOverGivesEveryPixelAsOneAtATime)
{
    std::mt19937 random(7);
    for (const uint32_t opacity : {255u, 200u, 1u}) {
        for (int width = 1; width <= 21; ++width) {
            const QImage source = anySource(width, 8, random);
            QImage out = anySource(width + 6, 12, random);
            const QImage before = out;
            const QPoint at(3, 2);
            VLPixels::drawOver(out, QPoint(0, 0), out.rect(), source, at, opacity);
            for (int y = 0; y < out.height(); ++y) {
                for (int x = 0; x < out.width(); ++x) {
                    const uint32_t was = pixelAt(before, x, y);
                    uint32_t expected = was;
                    if (QRect(at, source.size()).contains(x, y)) {
                        const uint32_t p = pixelAt(source, x - at.x(), y - at.y());
                        expected =
                            VLPixels::over(opacity == 255 ? p : VLPixels::scaled(p, opacity), was);
                    }
                    ASSERT_EQ(pixelAt(out, x, y), expected)
                        << "opacity " << opacity << ", width " << width << ", at " << x << "," << y;
                }
            }
        }
    }
}
