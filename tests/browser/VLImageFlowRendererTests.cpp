#include "VLTestPlatform.h"
#include "browser/VLArtworkPipeline.h"
#include "browser/VLCoverProjection.h"
#include "browser/VLImageFlowRenderer.h"
#include "browser/VLSideSurfaces.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace
{

// A cover with detail in both directions (stripes, a disc, a diagonal) and a reflection.
QImage preparedCover(int side, int seed)
{
    const int tall = int(side * (1.0 + VLImageFlowRenderer::kReflectionFraction));
    QImage cover(side, tall, QImage::Format_ARGB32_Premultiplied);
    cover.fill(Qt::transparent);
    QPainter painter(&cover);
    painter.fillRect(0, 0, side, side, QColor::fromHsv((seed * 67) % 360, 160, 220));
    for (int x = 0; x < side; x += side / 8)
        painter.fillRect(x, 0, side / 16, side, QColor(255, 255, 255, 90));
    painter.setBrush(QColor::fromHsv((seed * 67 + 180) % 360, 200, 160));
    painter.drawEllipse(QPointF(side / 2.0, side / 2.0), side / 4.0, side / 4.0);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawLine(0, 0, side, side);
    QLinearGradient fade(0, side, 0, tall);
    fade.setColorAt(0, QColor(90, 90, 90, 110));
    fade.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillRect(0, side, side, tall - side, fade);
    return cover;
}

// `count` covers of `side` pixels, each of its own colours.
std::vector<QImage> preparedCovers(int side, int count)
{
    std::vector<QImage> covers;
    for (int i = 0; i < count; ++i)
        covers.push_back(preparedCover(side, i));
    return covers;
}

// The row drawn the straightforward way: each cover through QPainter's smooth perspective
// transform, darkened where it has pixels.
QImage referenceRow(const VLImageFlowRenderer::Layout& layout,
                    const std::vector<VLImageFlowRenderer::Slide>& slides,
                    const std::vector<QImage>& covers)
{
    QImage row(layout.viewSize, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&row);
    VLImageFlowRenderer::paintBackground(painter, layout);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const double h = layout.side / 2.0;
    for (const auto& slide : slides) {
        const QImage& cover = covers[size_t(slide.index)];
        QImage silhouette = cover;
        QPainter shape(&silhouette);
        shape.setCompositionMode(QPainter::CompositionMode_SourceIn);
        shape.fillRect(silhouette.rect(), Qt::black);
        shape.end();
        const QRectF target(-h, -h, layout.side, cover.height());
        painter.save();
        painter.setTransform(slide.transform);
        painter.drawImage(target, cover);
        painter.setOpacity(slide.shade);
        painter.drawImage(target, silhouette);
        painter.restore();
    }
    return row;
}

using Detail = VLImageFlowRenderer::MovingDetail;

void paintRow(QPainter& painter, const VLImageFlowRenderer::Layout& layout,
              const std::vector<VLImageFlowRenderer::Slide>& slides,
              const std::vector<QImage>& covers, VLSideSurfaces& surfaces, bool moving,
              Detail detail)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    surfaces.beginFrame(layout, moving);
    VLImageFlowRenderer::paintSlides(
        painter, layout, slides, [&](int index) { return &covers[size_t(index)]; }, surfaces,
        detail);
    surfaces.endFrame();
}

QImage fastRow(const VLImageFlowRenderer::Layout& layout,
               const std::vector<VLImageFlowRenderer::Slide>& slides,
               const std::vector<QImage>& covers, VLSideSurfaces& surfaces, bool moving = false,
               Detail detail = Detail::Full)
{
    QImage row(layout.viewSize, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&row);
    paintRow(painter, layout, slides, covers, surfaces, moving, detail);
    return row;
}

// A widget that paints the row as the view does, at one position.
class RowWidget : public QWidget
{
public:
    RowWidget(const VLImageFlowRenderer::Layout& layout, const std::vector<QImage>& covers,
              double position, Detail detail)
        : mLayout(layout), mCovers(covers), mPosition(position), mDetail(detail)
    {
        resize(layout.viewSize);
    }
    void setPosition(double position) { mPosition = position; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintRow(painter, mLayout,
                 VLImageFlowRenderer::slides(mLayout, mPosition, int(mCovers.size())), mCovers,
                 mSurfaces, false, mDetail);
    }

private:
    VLImageFlowRenderer::Layout mLayout;
    const std::vector<QImage>& mCovers;
    double mPosition;
    Detail mDetail;
    VLSideSurfaces mSurfaces;
};

// `add(d)` with the difference d (0 to 255) of each colour channel of each pixel of two images of
// one size.
template<typename Add> void eachChannelDifference(const QImage& a, const QImage& b, Add add)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            add(std::abs(qRed(p) - qRed(q)));
            add(std::abs(qGreen(p) - qGreen(q)));
            add(std::abs(qBlue(p) - qBlue(q)));
        }
}

// The mean difference of two images, per colour channel (0 to 255).
double meanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    eachChannelDifference(a, b, [&](int d) { sum += d; });
    return sum / (3.0 * a.width() * a.height());
}

// The largest difference of two images in any channel (0 to 255).
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    eachChannelDifference(a, b, [&](int d) { largest = std::max(largest, d); });
    return largest;
}

TEST(ImageFlowRenderer, TheRowFromSideSurfacesAndColumnsLooksLikeTheTransformedRow)
{
    const auto layout = VLImageFlowRenderer::layoutFor(QSize(640, 360), 40);
    const std::vector<QImage> covers = preparedCovers(layout.side, 40);
    VLSideSurfaces surfaces;
    // At rest, a little way into a step, half way and in a long glide.
    for (const double position : {20.0, 20.1, 20.5, 23.77, 1.3}) {
        const auto slides = VLImageFlowRenderer::slides(layout, position, int(covers.size()));
        const QImage reference = referenceRow(layout, slides, covers);
        // Only the edges differ, by the side covers' whole-pixel places; a wrong shade, turn or
        // place differs by tens. Moving fast, the two moving covers are drawn at half
        // resolution, which blurs their detail a little more.
        EXPECT_LT(meanDifference(fastRow(layout, slides, covers, surfaces), reference), 3.0)
            << "at " << position;
        EXPECT_LT(meanDifference(fastRow(layout, slides, covers, surfaces, false, Detail::Half),
                                 reference),
                  3.5)
            << "at " << position << ", moving fast";
    }
}

// Drawn over a destination of noise (opaque, or premultiplied with any alpha), so that every
// blend shows, and with covers whose reflections and edges are translucent.
TEST(ImageFlowRenderer, MovingCoversDrawnFourColumnsAtOnceAreThePixelsOfOneAtATime)
{
    std::mt19937 random(7);
    auto noise = [&](QSize size, QImage::Format format) {
        QImage image(size, format);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int a = format == QImage::Format_RGB32 ? 255 : int(random() % 256);
                image.setPixel(x, y,
                               qPremultiply(qRgba(int(random() % 256), int(random() % 256),
                                                  int(random() % 256), a)));
            }
        return image;
    };
    const auto layout = VLImageFlowRenderer::layoutFor(QSize(400, 240), 30);
    const QImage cover = preparedCover(layout.side, 3);
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
        for (const double position : {4.05, 4.3, 4.5, 4.77, 4.96, 3.4}) {
            const QImage background = noise(layout.viewSize, format);
            for (const auto& slide : VLImageFlowRenderer::slides(layout, position, 9)) {
                if (std::fabs(slide.offset) >= 1 || slide.offset == 0)
                    continue;
                const QRect bounds = VLImageFlowRenderer::cellBounds(layout, slide);
                const QPoint origin(-3, 5); // the view's (0, 0) is not the image's
                QImage whole = background;
                VLCoverProjection::drawOver(whole, origin, bounds, cover, layout.side,
                                            slide.transform, slide.shade);
                // One column a drawing: never four neighbours at once.
                QImage columns = background;
                for (int x = bounds.left(); x <= bounds.right(); ++x)
                    VLCoverProjection::drawOver(columns, origin,
                                                QRect(x, bounds.top(), 1, bounds.height()), cover,
                                                layout.side, slide.transform, slide.shade);
                EXPECT_EQ(whole, columns) << "at " << position << ", slide " << slide.index;
                EXPECT_NE(whole, background);
            }
        }
}

TEST(ImageFlowRenderer, SideCoversLeaveAloneOnlyWhatTheCoverInFrontHides)
{
    const auto layout = VLImageFlowRenderer::layoutFor(QSize(640, 360), 40);
    std::vector<QImage> covers = preparedCovers(layout.side, 40);
    // Some covers are narrower than the square (transparent margins), one has a hole: the cover
    // behind shows there.
    for (const int i : {17, 18, 22, 23}) {
        QPainter painter(&covers[size_t(i)]);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillRect(0, 0, layout.side / 5, covers[size_t(i)].height(), Qt::transparent);
        painter.fillRect(layout.side * 4 / 5, 0, layout.side, covers[size_t(i)].height(),
                         Qt::transparent);
    }
    {
        QPainter painter(&covers[16]);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillRect(layout.side / 3, layout.side / 3, layout.side / 3, layout.side / 3,
                         Qt::transparent);
    }
    for (const double position : {20.0, 20.3, 19.6}) {
        const auto slides = VLImageFlowRenderer::slides(layout, position, int(covers.size()));
        VLSideSurfaces surfaces;
        const QImage straight = fastRow(layout, slides, covers, surfaces);
        // Through a painter that clips, every surface is drawn whole by QPainter.
        QImage whole(layout.viewSize, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&whole);
        painter.setClipRect(whole.rect());
        paintRow(painter, layout, slides, covers, surfaces, false, Detail::Full);
        painter.end();
        EXPECT_LE(largestDifference(straight, whole), 1) << "at " << position;
    }
}

// The background is not copied under the opaque side covers: what the frame held before must not
// show anywhere, with covers narrower than the square, with a hole, fading at the ends.
TEST(ImageFlowRenderer, NothingOfTheFrameBeforeShowsThrough)
{
    const auto layout = VLImageFlowRenderer::layoutFor(QSize(640, 360), 40);
    std::vector<QImage> covers = preparedCovers(layout.side, 40);
    for (const int i : {17, 18, 23}) {
        QPainter painter(&covers[size_t(i)]);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillRect(0, 0, layout.side / 5, covers[size_t(i)].height(), Qt::transparent);
        painter.fillRect(layout.side / 3, layout.side / 3, layout.side / 3, layout.side / 3,
                         Qt::transparent);
    }
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
        for (const double position : {20.0, 20.3, 19.6, 1.5, 38.2})
            for (const Detail detail : {Detail::Full, Detail::Half}) {
                const auto slides =
                    VLImageFlowRenderer::slides(layout, position, int(covers.size()));
                VLSideSurfaces surfaces;
                auto over = [&](QColor before) {
                    QImage frame(layout.viewSize, format);
                    frame.fill(before);
                    QPainter painter(&frame);
                    paintRow(painter, layout, slides, covers, surfaces, false, detail);
                    return frame;
                };
                const QImage red = over(Qt::red);
                EXPECT_EQ(red, over(Qt::green)) << "at " << position;
                EXPECT_EQ(red.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                          fastRow(layout, slides, covers, surfaces, false, detail))
                    << "at " << position;
            }
}

TEST(ImageFlowRenderer, AtRestTheRowIsTheSameInEitherDetail)
{
    const auto layout = VLImageFlowRenderer::layoutFor(QSize(640, 360), 40);
    const std::vector<QImage> covers = preparedCovers(layout.side, 40);
    VLSideSurfaces surfaces;
    const auto slides = VLImageFlowRenderer::slides(layout, 20.0, int(covers.size()));
    EXPECT_EQ(fastRow(layout, slides, covers, surfaces),
              fastRow(layout, slides, covers, surfaces, false, Detail::Half));
}

TEST(ImageFlowRenderer, AWidgetDrawsTheMovingCoversInItsOwnPlaceOnTheWindowAndNowhereElse)
{
    const auto layout = VLImageFlowRenderer::layoutFor(QSize(320, 180), 20);
    const std::vector<QImage> covers = preparedCovers(layout.side, 12);
    auto alone = [&](double position, Detail detail) {
        VLSideSurfaces surfaces;
        return fastRow(layout, VLImageFlowRenderer::slides(layout, position, 12), covers, surfaces,
                       false, detail);
    };
    for (const Detail detail : {Detail::Full, Detail::Half}) {
        // The row inside a window, away from its corner: the widget paints on the window's image
        // at its offset, and the moving covers are drawn straight onto that image.
        QWidget window;
        window.resize(layout.viewSize + QSize(80, 60));
        RowWidget row(layout, covers, 5.3, detail);
        row.setParent(&window);
        row.move(37, 23);
        window.show();
        QCoreApplication::processEvents();
        window.repaint();
        const QRect place(row.pos(), layout.viewSize);
        auto* image = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->size(), window.size());
        EXPECT_LT(meanDifference(image->copy(place), alone(5.3, detail)), 0.05);
        // A paint of the left half alone leaves the right half as it was.
        const QImage before = image->copy(place);
        row.setPosition(5.6);
        row.repaint(0, 0, 160, 180);
        const QImage after = image->copy(place);
        EXPECT_EQ(after.copy(160, 0, 160, 180), before.copy(160, 0, 160, 180));
        EXPECT_LT(
            meanDifference(after.copy(0, 0, 160, 180), alone(5.6, detail).copy(0, 0, 160, 180)),
            0.05);
        // Through a painter that clips, they are drawn into an image of their own and then
        // through the painter, to the same effect.
        QImage clipped(layout.viewSize, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&clipped);
        painter.setClipRect(clipped.rect());
        VLSideSurfaces surfaces;
        paintRow(painter, layout, VLImageFlowRenderer::slides(layout, 5.6, 12), covers, surfaces,
                 false, detail);
        painter.end();
        EXPECT_LT(meanDifference(clipped, alone(5.6, detail)), 0.05);
    }
}

TEST(ImageFlowRenderer, SideSurfacesAreKeptWhileTheirCoversStayAndDroppedWhenTheyLeave)
{
    const auto layout = VLImageFlowRenderer::layoutFor(QSize(640, 360), 40);
    const std::vector<QImage> covers = preparedCovers(layout.side, 60);
    VLSideSurfaces surfaces;
    fastRow(layout, VLImageFlowRenderer::slides(layout, 20.0, 60), covers, surfaces);
    const std::size_t atRest = surfaces.bytes();
    // A glide moves the side covers without making their surfaces again.
    const QImage& kept = covers[15];
    const auto before = VLImageFlowRenderer::slides(layout, 20.0, 60);
    auto slideOf = [&](const std::vector<VLImageFlowRenderer::Slide>& slides, int index) {
        return *std::find_if(slides.begin(), slides.end(),
                             [&](const auto& s) { return s.index == index; });
    };
    const qint64 surface = surfaces.surfaceFor(kept, slideOf(before, 15)).image->cacheKey();
    fastRow(layout, VLImageFlowRenderer::slides(layout, 20.4, 60), covers, surfaces);
    EXPECT_EQ(surfaces.surfaceFor(kept, slideOf(before, 15)).image->cacheKey(), surface);
    // Far away, the first frame's surfaces are gone.
    fastRow(layout, VLImageFlowRenderer::slides(layout, 50.0, 60), covers, surfaces);
    fastRow(layout, VLImageFlowRenderer::slides(layout, 50.0, 60), covers, surfaces);
    EXPECT_LE(surfaces.bytes(), atRest + atRest / 4);
}

// A surface drawn into an image let go of (whatever it held) is the one drawn into a new image,
// and takes the image's memory; an image of another size, or shared, is left alone.
TEST(ImageFlowRenderer, ASurfaceDrawnIntoAnImageLetGoOfIsTheSameAsANewOne)
{
    const auto layout = VLImageFlowRenderer::layoutFor(QSize(640, 360), 40);
    const QImage cover = preparedCover(layout.side, 5);
    for (const bool smooth : {false, true})
        for (const bool right : {false, true}) {
            const VLSideSurfaces::Made fresh = VLSideSurfaces::make(cover, layout, right, smooth);
            QImage spare(fresh.image.size(), QImage::Format_ARGB32_Premultiplied);
            spare.fill(Qt::red);
            const uchar* memory = spare.constBits();
            const VLSideSurfaces::Made reused =
                VLSideSurfaces::make(cover, layout, right, smooth, &spare);
            EXPECT_TRUE(spare.isNull());
            EXPECT_EQ(reused.image.constBits(), memory);
            EXPECT_EQ(reused.image, fresh.image);
            EXPECT_EQ(reused.origin, fresh.origin);

            QImage other(fresh.image.size() + QSize(1, 0), QImage::Format_ARGB32_Premultiplied);
            VLSideSurfaces::make(cover, layout, right, smooth, &other);
            EXPECT_FALSE(other.isNull());
            QImage shared = fresh.image;
            VLSideSurfaces::make(cover, layout, right, smooth, &shared);
            EXPECT_EQ(shared, fresh.image);
        }
}

TEST(ImageFlowRenderer, SurfacesDrawnRoughWhileTheRowMovesAreMadeSmoothOneAFrame)
{
    const auto layout = VLImageFlowRenderer::layoutFor(QSize(640, 360), 40);
    const std::vector<QImage> covers = preparedCovers(layout.side, 40);
    const auto slides = VLImageFlowRenderer::slides(layout, 20.0, int(covers.size()));
    const QImage reference = referenceRow(layout, slides, covers);
    VLSideSurfaces surfaces;
    // Every side cover arrives in one moving frame: one is drawn smooth, the others rough.
    const QImage rough = fastRow(layout, slides, covers, surfaces, true);
    EXPECT_TRUE(surfaces.needsAnotherFrame());
    EXPECT_LT(meanDifference(rough, reference), 6.0);
    const int sides = int(std::count_if(slides.begin(), slides.end(),
                                        [](const auto& s) { return std::fabs(s.offset) >= 1; }));
    int frames = 0;
    QImage row;
    while (surfaces.needsAnotherFrame() && frames < 100) {
        row = fastRow(layout, slides, covers, surfaces);
        ++frames;
    }
    EXPECT_EQ(frames, sides - 1);
    EXPECT_LT(meanDifference(row, reference), 3.0);
}

// Side surfaces made on the cover-flow artwork worker (a real thread), handed over through the
// main-thread queue the test drains.
class SideSurfacesOnAWorker : public ::testing::Test
{
protected:
    SideSurfacesOnAWorker()
    {
        for (int i = 0; i < 60; ++i)
            covers.push_back(preparedCover(layout.side, i));
        connect(surfaces);
    }

    void connect(VLSideSurfaces& s)
    {
        s.setWorker(
            [this](VLArtworkPipeline::Job job, VLArtworkPipeline::JobDone done) {
                pipeline.performOnWorker(std::move(job), std::move(done));
            },
            [this] { ++arrived; },
            [this](QImage image) {
                ++released;
                pipeline.release(std::move(image));
            });
    }

    // Lets the worker run until `count` surfaces arrived (waits, never for time).
    bool waitForArrivals(int count)
    {
        for (int i = 0; i < 50 && arrived < count; ++i)
            services.mainThread.waitAndDrain(0.2);
        return arrived >= count;
    }

    static int sidesOf(const std::vector<VLImageFlowRenderer::Slide>& slides)
    {
        return int(std::count_if(slides.begin(), slides.end(),
                                 [](const auto& s) { return std::fabs(s.offset) >= 1; }));
    }

    VLTestPlatform services;
    VLArtworkPipeline pipeline{services.mainThread, 64u << 20, {}};
    const VLImageFlowRenderer::Layout layout = VLImageFlowRenderer::layoutFor(QSize(640, 360), 40);
    std::vector<QImage> covers;
    VLSideSurfaces surfaces;
    int arrived = 0;
    int released = 0; // surfaces handed to the worker to free
};

TEST_F(SideSurfacesOnAWorker, TheMainThreadDrawsNewSurfacesRoughAndTheWorkerMakesThemSmooth)
{
    const auto slides = VLImageFlowRenderer::slides(layout, 20.0, int(covers.size()));
    const QImage reference = referenceRow(layout, slides, covers);
    const int sides = sidesOf(slides);
    // At rest every side cover arrives at once: none is drawn smooth here.
    EXPECT_LT(meanDifference(fastRow(layout, slides, covers, surfaces), reference), 6.0);
    EXPECT_EQ(surfaces.counts().smooth, 0u);
    EXPECT_EQ(surfaces.counts().rough, unsigned(sides));
    EXPECT_FALSE(surfaces.needsAnotherFrame()); // the worker's surfaces ask for the frame
    ASSERT_TRUE(waitForArrivals(sides));
    EXPECT_LT(meanDifference(fastRow(layout, slides, covers, surfaces), reference), 3.0);
    EXPECT_EQ(surfaces.counts().rough, unsigned(sides)); // nothing drawn again
    EXPECT_EQ(surfaces.counts().smooth, 0u);
}

TEST_F(SideSurfacesOnAWorker, SurfacesTakenInAreDrawnAsTheyAreAndSparesStayWithinTheirBound)
{
    const auto slides = VLImageFlowRenderer::slides(layout, 20.0, int(covers.size()));
    surfaces.beginFrame(layout);
    for (const int index : {16, 17, 23, 24})
        surfaces.adopt(covers[size_t(index)], layout, index > 20,
                       VLSideSurfaces::make(covers[size_t(index)], layout, index > 20));
    // Taken in for another layout: dropped.
    const auto other = VLImageFlowRenderer::layoutFor(QSize(800, 360), 40);
    surfaces.adopt(covers[18], other, false, VLSideSurfaces::make(covers[18], other, false));
    surfaces.endFrame();
    EXPECT_EQ(surfaces.counts().adopted, 4u);
    EXPECT_EQ(surfaces.count(), 4u);
    fastRow(layout, slides, covers, surfaces);
    EXPECT_EQ(surfaces.counts().rough, unsigned(sidesOf(slides) - 4));

    // Flipping far along keeps at most the spares beyond what a frame draws and the selected
    // cover's two, kept for when it leaves the middle.
    std::size_t mostDrawn = 0;
    for (double position = 20; position <= 50; position += 1) {
        const auto row = VLImageFlowRenderer::slides(layout, position, int(covers.size()));
        fastRow(layout, row, covers, surfaces, true);
        mostDrawn = std::max(mostDrawn, std::size_t(sidesOf(row) + 2));
        EXPECT_LE(surfaces.count(), mostDrawn + surfaces.spareBound()) << position;
    }
    // The surfaces beyond the bound went to the worker to be freed (or into the next rough one),
    // not freed in the frame.
    EXPECT_GT(released, 0);
}

TEST_F(SideSurfacesOnAWorker, TheSelectedCoverLeavesTheMiddleWithItsSurfaceMadeAhead)
{
    // At rest on 20 with every side cover's surfaces made, as the worker hands them over.
    const auto atRest = VLImageFlowRenderer::slides(layout, 20.0, int(covers.size()));
    surfaces.beginFrame(layout);
    for (const auto& slide : atRest)
        if (slide.offset != 0)
            surfaces.adopt(
                covers[size_t(slide.index)], layout, slide.offset > 0,
                VLSideSurfaces::make(covers[size_t(slide.index)], layout, slide.offset > 0));
    surfaces.endFrame();
    fastRow(layout, atRest, covers, surfaces);
    ASSERT_TRUE(waitForArrivals(2)); // the selected cover's two, made on the worker
    // A step to 21: cover 20 reaches the left side and 26 comes in on the right; only the new
    // one is drawn rough.
    fastRow(layout, VLImageFlowRenderer::slides(layout, 20.5, int(covers.size())), covers, surfaces,
            true);
    fastRow(layout, VLImageFlowRenderer::slides(layout, 21.0, int(covers.size())), covers,
            surfaces);
    EXPECT_EQ(surfaces.counts().rough, 1u);
}

TEST_F(SideSurfacesOnAWorker, SurfacesOnTheirWayForARowDrawnAnewOrAGoneObjectAreDropped)
{
    const auto slides = VLImageFlowRenderer::slides(layout, 20.0, int(covers.size()));
    {
        VLSideSurfaces gone;
        connect(gone);
        fastRow(layout, slides, covers, gone);
    }
    fastRow(layout, slides, covers, surfaces);
    // The view was resized before the surfaces came back.
    fastRow(VLImageFlowRenderer::layoutFor(QSize(800, 360), 40), {}, covers, surfaces);
    for (int i = 0; i < 10; ++i)
        services.mainThread.waitAndDrain(0.05);
    EXPECT_EQ(arrived, 0);
    EXPECT_EQ(surfaces.counts().adopted, 0u);
    EXPECT_EQ(surfaces.count(), 0u);
}

} // namespace
