#pragma once

#include <QPoint>

class QImage;
class QRect;
class QTransform;

// Draws a prepared cover turned about its vertical axis the way fast software cover flows do:
// column by column. A turn about the vertical axis maps each column of the cover to one column of
// pixels, scaled vertically, so each destination column is one source column (interpolated
// between its two neighbours) stretched between a top and a bottom. Sampling is bilinear with a
// transparent border, which smooths the cover's edges as QPainter's antialiasing would.
namespace VLCoverProjection
{

// Draws `cover` (a prepared cover, ARGB32 premultiplied, its reflection below it) into `out`
// (ARGB32 premultiplied, pixels replaced, not blended) as the square (-side/2, -side/2, side,
// side) of cover coordinates, which `transform` maps to view coordinates. `out`'s pixel (0, 0)
// stands at `origin` of the view. `transform` must keep vertical lines vertical and be linear in
// y along each of them (a turn about the vertical axis, a scale, a translation). The colours are
// darkened by `shade` (0 to 1), the alpha kept. Any thread.
void draw(QImage& out, QPoint origin, const QImage& cover, double side, const QTransform& transform,
          double shade);

// Draws `cover` as `draw` does with rows from the nearest source row, for covers in motion, but
// blended over the pixels `out` holds (ARGB32 premultiplied or RGB32, which stays opaque) and
// only within `clip` (view coordinates). With `step` 2 it takes one sample for each square of two
// by two pixels: a quarter of the work, for covers that move fast. Any thread.
void drawOver(QImage& out, QPoint origin, const QRect& clip, const QImage& cover, double side,
              const QTransform& transform, double shade, int step = 1);

} // namespace VLCoverProjection
