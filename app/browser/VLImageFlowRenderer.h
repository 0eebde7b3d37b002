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
    // A prepared cover (with its reflection) and its silhouette in black, for darkening.
    struct Cover {
        const QImage* image = nullptr;
        const QImage* silhouette = nullptr;
    };
    using CoverFor = std::function<Cover(int index)>;

    // The reflection's height as a fraction of the cover's; prepared covers carry it.
    static constexpr double kReflectionFraction = 0.38;

    static Layout layoutFor(const QSize& viewSize, int infoSpace);
    // The slides visible at `position` (0 .. count - 1), in drawing order: far covers first.
    static std::vector<Slide> slides(const Layout& layout, double position, int count);
    // The square of a slide's cover in view coordinates.
    static QPolygonF outline(const Layout& layout, const Slide& slide);
    // The pixels a slide's cover and reflection may touch, in view coordinates.
    static QRect cellBounds(const Layout& layout, const Slide& slide);

    static void paintBackground(QPainter& painter, const Layout& layout);
    static void paintSlides(QPainter& painter, const Layout& layout,
                            const std::vector<Slide>& slides, const CoverFor& coverFor);
    static void paintTexts(QPainter& painter, const Layout& layout, const Texts& texts);
};
