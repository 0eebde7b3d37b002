/*
 * Computes positions for the desktop art from plain rectangles and keeps no state. The corner
 * number from VLScreenCornerOf() selects the result of VLCornerOffsetsFor(), and VLTextOrigin()
 * takes both to put the text beside the cover. The last two functions push a rectangle back inside
 * a screen.
 */
#include "VLDeskArtGeometry.h"

#include <algorithm>

int VLScreenCornerOf(const QRect& windowFrame, const QRect& screenFrame)
{
    const int x = windowFrame.x() - screenFrame.x();
    // The window's bottom edge, measured upwards from the screen's bottom edge.
    const int y = screenFrame.y() + screenFrame.height() - (windowFrame.y() + windowFrame.height());
    // A window 300 by 300 at (1500, 700) on a 1920 by 1080 screen has x 1500 and y 80: not left of
    // 960 and not above 360, so corner 3. Values exactly on a limit count as right or bottom.
    const bool left = screenFrame.width() / 2.0 > x;
    const bool top = y > screenFrame.height() / 3.0;
    if (top)
        return left ? 0 : 1;
    return left ? 2 : 3;
}

VLCornerOffsets VLCornerOffsetsFor(int screenCorner, double s)
{
    const int drop = int(10 * s); // truncated toward zero
    const int rise = int(-5 * s);
    // On the left half the right edge is the shortened one. With s 0.75 its bottom corner rises by
    // 7 and its top corner sinks by 3.
    if (screenCorner == 0 || screenCorner == 2)
        return {0, drop, 0, rise};
    return {drop, 0, rise, 0};
}

QRectF CenterSizeWithinRect(QSizeF size, const QRectF& rect)
{
    const double w = size.width();
    const double h = size.height();
    if (w <= 0 || h <= 0 || rect.width() <= 0 || rect.height() <= 0)
        return QRectF(rect.center(), QSizeF(0, 0));
    QRectF result = rect;
    // The rectangle is relatively taller than the size, so the width is the limit: 100 by 50 in
    // 200 by 200 becomes 200 by 100, moved down by 50.
    if (rect.height() / rect.width() > h / w) {
        result.setHeight(h * rect.width() / w);
        result.moveTop(rect.y() + (rect.height() - result.height()) / 2);
    } else {
        result.setWidth(w * rect.height() / h);
        result.moveLeft(rect.x() + (rect.width() - result.width()) / 2);
    }
    return result;
}

QPointF VLTextOrigin(int screenCorner, const QRectF& cover, const VLCornerOffsets& offsets,
                     QSizeF textSize)
{
    constexpr double margin = 10;
    const double tw = textSize.width();
    const double th = textSize.height();
    switch (screenCorner) {
    case 0: {
        const double y0 = cover.height() + offsets.tRight - th;
        // Normally the text's top lines up with the cover's slanted corner. For a 200 by 200 cover
        // at the origin with s 1, a text 60 high gets y 135; one 220 high would get -25, below the
        // cover, and starts at 50 instead.
        const double y = cover.y() > y0 ? cover.y() + offsets.bRight + 0.2 * cover.height() : y0;
        return {cover.width() + margin, y};
    }
    case 1: {
        const double y0 = cover.height() + offsets.tLeft - th;
        const double y = cover.y() > y0 ? cover.y() + offsets.bLeft + 0.2 * cover.height() : y0;
        return {cover.x() - tw - margin, y};
    }
    case 2:
        return {cover.width() + margin, cover.y() + offsets.bRight + 0.2 * cover.height()};
    default:
        return {cover.x() - tw - margin, cover.y() + offsets.bLeft + 0.2 * cover.height()};
    }
}

QPoint VLHoverPanelOrigin(QPoint mouse, QSize panelSize, const QRect& screenFrame)
{
    const QPoint origin = mouse - QPoint(panelSize.width() / 2, panelSize.height() / 2);
    const int maxX = screenFrame.x() + screenFrame.width() - panelSize.width();
    const int maxY = screenFrame.y() + screenFrame.height() - panelSize.height();
    // The outer max wins, so a panel larger than the screen keeps its top-left corner visible.
    return {std::max(screenFrame.x(), std::min(origin.x(), maxX)),
            std::max(screenFrame.y(), std::min(origin.y(), maxY))};
}

QRect VLFrameKeptOnScreens(const QRect& frame, const QList<QRect>& screens, const QRect& fallback)
{
    QRect target = fallback;
    long long best = 0;
    for (const QRect& screen : screens) {
        if (screen.contains(frame))
            return frame;
        const QRect overlap = screen.intersected(frame);
        // Widened to 64 bits before multiplying, so that large overlaps cannot overflow an int.
        const long long area = overlap.isEmpty() ? 0 : 1LL * overlap.width() * overlap.height();
        // Strictly greater, so the earlier screen in the list wins a tie, and a frame that
        // overlaps none keeps the fallback.
        if (area > best) {
            best = area;
            target = screen;
        }
    }
    if (target.isEmpty())
        return frame;
    // right() is the last column inside the screen, hence the + 1.
    const int x = std::max(target.left(), std::min(frame.x(), target.right() + 1 - frame.width()));
    const int y = std::max(target.top(), std::min(frame.y(), target.bottom() + 1 - frame.height()));
    return QRect(QPoint(x, y), frame.size());
}
