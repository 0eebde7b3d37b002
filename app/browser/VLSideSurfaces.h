#pragma once

#include "VLImageFlowRenderer.h"

#include <QImage>
#include <QPoint>
#include <cstddef>
#include <map>
#include <utility>

// What the row's drawing keeps from frame to frame: the background at the view's size and, for
// each cover standing at a side position, that cover turned, scaled and shaded as the side shows
// it, reflection included (a side surface). A surface is drawn column by column the first time
// its cover reaches a side and is then only copied while the cover stays there, since every side
// position turns a cover the same way and only moves it. Surfaces no frame drew are dropped after
// the frame. While the row moves, a frame draws at most one new surface smooth; the others are
// drawn rough (rows from the nearest source row, a third of the work) and made smooth one a frame
// in the frames that follow, so that covers reaching the sides together do not stall a frame.
// Main thread only.
class VLSideSurfaces
{
public:
    struct Surface {
        const QImage* image = nullptr;
        QPoint origin; // where the surface's pixel (0, 0) stands for a slide centred at x = 0
    };

    // Starts a frame of `layout`, of a row that moves or not; a layout other than the last one's
    // drops everything.
    void beginFrame(const VLImageFlowRenderer::Layout& layout, bool moving = false);
    // Drops the surfaces this frame did not draw.
    void endFrame();
    // Whether a surface is still rough: another frame would make it smooth.
    bool needsAnotherFrame() const;

    const QImage& background() const { return mBackground; }
    // The side surface of `cover` for `slide`, one at rest on a side (|offset| >= 1).
    Surface surfaceFor(const QImage& cover, const VLImageFlowRenderer::Slide& slide);

    std::size_t bytes() const;

private:
    struct Entry {
        QImage image;
        QPoint origin;
        bool drawn = false;
        bool rough = false;
    };

    void draw(Entry& entry, const QImage& cover, const VLImageFlowRenderer::Slide& slide,
              bool smooth) const;

    VLImageFlowRenderer::Layout mLayout;
    QImage mBackground;
    bool mMoving = false;
    int mSmoothLeft = 0; // surfaces this frame may still draw smooth, new or rough
    std::map<std::pair<qint64, bool>, Entry> mSurfaces; // by cover image and side (right: true)
};
