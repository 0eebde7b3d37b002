#pragma once

#include <QFont>
#include <QImage>
#include <QPolygonF>
#include <QSize>
#include <QString>
#include <QTransform>
#include <functional>
#include <vector>

class QPainter;
class VLSideSurfaces;

// Where each cover of the row stands for a scroll position, and how the row is drawn. Holds no
// state of its own and decides nothing: VLImageFlowState holds the selection and the glide, the
// artwork pipeline the prepared covers; this class turns them into geometry and pixels.
class VLImageFlowRenderer
{
public:
    struct Layout {
        QSize viewSize;
        int side = 0;         // side of a cover in pixels
        QPointF center;       // centre of the selected cover
        double firstStep = 0; // distance from the centre to the first side cover
        double step = 0;      // distance between side covers
        double titleTop = 0;  // top of the title block
        int sideCount = 0;    // covers drawn on each side
    };
    struct Slide {
        int index = 0;
        double offset = 0; // the slide's distance from the scroll position, in covers
        QTransform transform;
        double shade = 0; // darkening, 0 to 1
    };
    struct Texts {
        QString title;
        QString subtitle;
        QFont titleFont;
        QFont subtitleFont;
    };
    // The prepared cover (with its reflection) of the album at `index`; null when none.
    using CoverFor = std::function<const QImage*(int index)>;

    // The reflection's height as a fraction of the cover's; prepared covers carry it.
    static constexpr double kReflectionFraction = 0.38;
    // The darkening of a cover at a side position (the outermost fade further).
    static constexpr double kSideShade = 0.38;
    // How the two covers moving between the middle and a side are drawn: sharp, or at half
    // resolution (a quarter of the work) while the row moves fast.
    enum class MovingDetail { Full, Half };
    // The distance to the selection, in covers, beyond which the row moves fast enough for half
    // resolution (a glide's step is about a sixth of it a frame).
    static constexpr double kFastDistance = 0.5;
    // The side, in pixels, above which moving covers are always drawn at half resolution: on a
    // large full screen a half-resolution sample is still finer than a whole pixel of a cover on
    // a window, and a sharp moving cover would cost more than a frame.
    static constexpr int kSharpMovingSide = 1000;
    // The detail of the moving covers at `distance` (covers) from the selection.
    static MovingDetail movingDetail(const Layout& layout, double distance);

    static Layout layoutFor(const QSize& viewSize, int infoSpace);
    // The slides visible at `position` (0 .. count - 1), in drawing order: far covers first.
    static std::vector<Slide> slides(const Layout& layout, double position, int count);
    // The square of a slide's cover in view coordinates.
    static QPolygonF outline(const Layout& layout, const Slide& slide);
    // The pixels a slide's cover and reflection may touch, in view coordinates.
    static QRect cellBounds(const Layout& layout, const Slide& slide);

    static void paintBackground(QPainter& painter, const Layout& layout);
    // Draws `image` (32-bit pixels, a frame's kept background) at the painter's (0, 0).
    static void paintKept(QPainter& painter, const QImage& image);
    // The row over the frame's background (`surfaces`' own, drawn first). The selected cover at
    // rest is drawn as it is (on whole pixels at its own size); covers at a side position are
    // copied from their side surfaces; the two moving between the middle and a side are drawn
    // column by column (VLCoverProjection), in `detail`. `surfaces` must have begun the frame of
    // `layout`.
    static void paintSlides(QPainter& painter, const Layout& layout,
                            const std::vector<Slide>& slides, const CoverFor& coverFor,
                            VLSideSurfaces& surfaces, MovingDetail detail = MovingDetail::Full);
    static void paintTexts(QPainter& painter, const Layout& layout, const Texts& texts);
};
