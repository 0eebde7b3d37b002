#pragma once

#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>

// The geometry of the desktop art, free of windows so that it can be checked case by case.
// Rectangles named "flipped" are in the desktop's usual coordinates (y grows downwards, as Qt
// has it); the others, like the corner offsets, are measured with y growing upwards from the
// bottom edge, as the art's drawing rules are written.

// The quarter of the screen the art window stands in: 0 top-left, 1 top-right, 2 bottom-left,
// 3 bottom-right. "Left" is the left half by the window's left edge; "top" is the upper two
// thirds by the window's bottom edge.
int VLScreenCornerOf(const QRect& windowFrame, const QRect& screenFrame);

// The vertical offsets of the drawn cover's corners, y upwards, for `screenCorner` and the art's
// relative size `s`: the edge away from the screen's middle is the shorter one.
struct VLCornerOffsets {
    int bLeft = 0;
    int bRight = 0;
    int tLeft = 0;
    int tRight = 0;
};
VLCornerOffsets VLCornerOffsetsFor(int screenCorner, double s);

// A rectangle of `size`'s aspect ratio, as large as fits in `rect` and centred in it.
QRectF CenterSizeWithinRect(QSizeF size, const QRectF& rect);

// The text window's origin (its bottom-left corner) in the art view's coordinates, y upwards,
// for the cover drawn in `cover` (y upwards) and a text window of `textSize`.
QPointF VLTextOrigin(int screenCorner, const QRectF& cover, const VLCornerOffsets& offsets,
                     QSizeF textSize);

// Where the hover panel of `panelSize` goes (flipped): centred at `mouse`, pushed back inside
// `screenFrame`.
QPoint VLHoverPanelOrigin(QPoint mouse, QSize panelSize, const QRect& screenFrame);

// `frame` moved, size unchanged, so that it lies wholly on a screen: on the screen it overlaps
// most, or on `fallback` (the primary screen) when it overlaps none; clamped inside that screen.
// Unchanged when it already lies wholly on one screen.
QRect VLFrameKeptOnScreens(const QRect& frame, const QList<QRect>& screens, const QRect& fallback);
