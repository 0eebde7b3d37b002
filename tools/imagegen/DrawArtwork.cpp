/*
 * Paints the large pictures: placeholders, the program icon with its gloss, and the jukebox icon.
 * Each picture is built from back to front, so the order of the fills decides what lies over what.
 * diagonalBackground and paintVinyl are shared layers; the emblem uses the record too, and
 * drawAppIcon finishes with drawIconGloss. The icon and its gloss work in fixed 128-point
 * coordinates around kArtWindow, while the placeholders and the jukebox scale with the canvas
 * width. Helpers leave their pen and brush on the painter, so code that strokes afterwards sets
 * its own.
 */
#include "Drawers.h"
#include "PaintKit.h"

#include <QConicalGradient>
#include <cmath>

namespace imagegen
{

namespace
{

// The window of the program icon where the Dock icon shows the playing track's artwork:
// 96 x 96 at (17, 9) from the bottom-left corner of the 128-point icon.
const QRectF kArtWindow(17, 23, 96, 96);

// The order matters: the base gradient goes down first, then two translucent ones tint it. Nothing
// is clipped here, so a caller that wants rounded corners sets the clip beforehand, as drawAppIcon
// does.
void diagonalBackground(QPainter& p, const QRectF& box, const QColor& from, const QColor& to)
{
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.fillRect(box, g);
    // A soft light from the upper left and a vignette give the flat gradient some depth.
    QRadialGradient light(box.left() + box.width() * 0.25, box.top() + box.height() * 0.2,
                          box.width() * 0.8);
    light.setColorAt(0, QColor(255, 255, 255, 40));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(box, light);
    // On a 100-point square the vignette starts 45 points from the centre. Its alpha is about 12
    // at the middle of an edge and about 60 in a corner, which lies at 71 of the 75-point radius.
    QRadialGradient vignette(box.center(), box.width() * 0.75);
    vignette.setColorAt(0.6, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(0, 0, 0, 70));
    p.fillRect(box, vignette);
}

// Every measure is a fraction of r, so the record keeps its look at any size. It ends with no pen
// and a dark brush set on the painter.
void paintVinyl(QPainter& p, QPointF c, qreal r, const QColor& labelTop, const QColor& labelBottom)
{
    QPainterPath disc;
    disc.addEllipse(c, r, r);
    paintShadow(p, disc, QColor(0, 0, 0, 150), r * 0.08, QPointF(0, r * 0.04));
    QRadialGradient body(c, r);
    body.setColorAt(0, QColor(0x1e, 0x1e, 0x22));
    body.setColorAt(1, QColor(0x0a, 0x0a, 0x0c));
    p.fillPath(disc, body);
    // Without this the ellipses would be filled with whatever brush the caller left, covering the
    // disc.
    p.setBrush(Qt::NoBrush);
    for (qreal g = r * 0.40; g < r * 0.95; g += r * 0.028) {
        // Divided by the step, g gives 14.29 for the first ring and one more for each ring after
        // it. The integer part counts 14, 15, 16 and so on, and multiples of 3 get the brighter
        // line. The fraction of 0.29 keeps rounding errors from upsetting the count.
        const int alpha = (int(g / (r * 0.028)) % 3 == 0) ? 20 : 9;
        p.setPen(QPen(QColor(255, 255, 255, alpha), r * 0.008));
        p.drawEllipse(c, g, g);
    }
    // The sheen: two opposite light wedges, as a record catches a lamp.
    QConicalGradient sheen(c, 40);
    // Positions are parts of a full turn, counter-clockwise from 40 degrees. The first wedge goes
    // from 40 to 97.6 degrees with its peak at 68.8; the second lies half a turn further.
    for (qreal at : {0.0, 0.5}) {
        sheen.setColorAt(at, QColor(255, 255, 255, 0));
        sheen.setColorAt(at + 0.08, QColor(255, 255, 255, 46));
        sheen.setColorAt(at + 0.16, QColor(255, 255, 255, 0));
    }
    // Ends the turn on the colour it began with, so no seam shows at 40 degrees.
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillPath(disc, sheen);
    p.setPen(QPen(QColor(255, 255, 255, 36), r * 0.012));
    p.drawEllipse(c, r - r * 0.01, r - r * 0.01);

    // The label stops at 0.34 r, short of the first groove at 0.40 r. It is painted after the
    // sheen so that the light wedges do not cross it.
    const qreal labelR = r * 0.34;
    QPainterPath label;
    label.addEllipse(c, labelR, labelR);
    QLinearGradient lg(c - QPointF(labelR, labelR), c + QPointF(labelR, labelR));
    lg.setColorAt(0, labelTop);
    lg.setColorAt(1, labelBottom);
    p.fillPath(label, lg);
    p.setPen(QPen(QColor(255, 255, 255, 60), r * 0.01));
    p.drawEllipse(c, labelR * 0.82, labelR * 0.82);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0e, 0x0e, 0x12));
    p.drawEllipse(c, r * 0.035, r * 0.035);
}

// Three album covers in a row, the middle one facing the viewer: the program's emblem.
void paintCoverFlowEmblem(QPainter& p, const QRectF& box)
{
    // Both axes use hundredths of the width, so the proportions hold whatever the height of the
    // box. The drawing reaches from y 8 down to y 86, where the reflection ends.
    const qreal u = box.width() / 100.0;
    auto at = [&](qreal x, qreal y) { return QPointF(box.left() + x * u, box.top() + y * u); };
    const QPolygonF left{at(2, 24), at(19, 18), at(19, 62), at(2, 58)};
    const QPolygonF right{at(98, 24), at(81, 18), at(81, 62), at(98, 58)};
    const QRectF centre(at(23, 8), at(77, 62));
    for (const QPolygonF& side : {left, right}) {
        const QPainterPath path = roundedPolygon(side, 1.5 * u);
        QLinearGradient g(side.boundingRect().topLeft(), side.boundingRect().topRight());
        // Polygons compare by their points, so this recognises the left cover although the loop
        // runs over copies. Both covers fade from 150 beside the centre to 70 at the outer edge,
        // which needs reversed stops.
        g.setColorAt(0, QColor(255, 255, 255, side == left ? 70 : 150));
        g.setColorAt(1, QColor(255, 255, 255, side == left ? 150 : 70));
        p.fillPath(path, g);
    }
    QPainterPath front;
    front.addRoundedRect(centre, 3 * u, 3 * u);
    paintShadow(p, front, QColor(0, 0, 0, 120), 3 * u, QPointF(0, 1.5 * u));
    p.fillPath(front, vertical(centre, QColor(255, 255, 255), QColor(0xe6, 0xe8, 0xf4)));
    paintVinyl(p, centre.center(), centre.width() * 0.36, palette::accent,
               QColor(0x7a, 0x5c, 0xff));
    // The reflection under the front cover.
    const QRectF mirror(centre.left(), centre.bottom() + 2 * u, centre.width(), 22 * u);
    QLinearGradient fade(mirror.topLeft(), mirror.bottomLeft());
    fade.setColorAt(0, QColor(255, 255, 255, 70));
    fade.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(mirror, fade);
}

} // namespace

// Sizes come from the width, so the canvas is taken to be square. AlbumArt and NothingPlaying
// paint their own glyph and return; the other kinds choose a background and leave the switch for
// the shared glyph painting below. A kind outside the enum gets the glyph without a background.
void drawPlaceholder(QPainter& p, QSizeF size, Glyph glyph, int kind)
{
    const QRectF box(QPointF(0, 0), size);
    const qreal side = size.width();
    switch (kind) {
    case AlbumArt:
        diagonalBackground(p, box, QColor(0x2e, 0x34, 0x58), QColor(0x10, 0x12, 0x1e));
        paintVinyl(p, box.center(), side * 0.39, palette::accent, QColor(0x7a, 0x5c, 0xff));
        // The note is fixed and the glyph argument is ignored. On 100 points the record's label
        // has a radius of 13.26 with a ring at 10.9, so a note in a 13-point box stays inside the
        // ring.
        p.fillPath(glyphIn(Glyph::Note, centredBox(size, side * 0.13)), QColor(255, 255, 255, 210));
        return;
    case NothingPlaying: {
        diagonalBackground(p, box, QColor(0x3c, 0x3d, 0x44), QColor(0x17, 0x17, 0x1b));
        const QPainterPath path = glyphIn(glyph, centredBox(size, side * 0.5));
        // There is no shadow here: it would show through a fill as faint as this one.
        p.fillPath(path, vertical(path.boundingRect(), QColor(255, 255, 255, 80),
                                  QColor(255, 255, 255, 30)));
        return;
    }
    case StreamArt:
        diagonalBackground(p, box, QColor(0x22, 0xa3, 0xb8), QColor(0x16, 0x2c, 0x66));
        break;
    case PodcastArt:
        diagonalBackground(p, box, QColor(0xa3, 0x5a, 0xf0), QColor(0x3c, 0x16, 0x80));
        break;
    case UpdatesPane:
        diagonalBackground(p, box, QColor(0x4c, 0xc2, 0x7a), QColor(0x12, 0x5a, 0x3c));
        break;
    case HotKeysPane:
        diagonalBackground(p, box, QColor(0xf0, 0xa8, 0x3c), QColor(0x8a, 0x3c, 0x12));
        break;
    }
    const QPainterPath path = glyphIn(glyph, centredBox(size, side * 0.5));
    paintShadow(p, path, QColor(0, 0, 0, 90), side * 0.02, QPointF(0, side * 0.01));
    p.fillPath(path, vertical(path.boundingRect(), QColor(255, 255, 255, 250),
                              QColor(255, 255, 255, 200)));
}

// The size is ignored, because the coordinates belong to a 128-point canvas. The layers are the
// disc, the case, the hinge, the insert, the gloss and last the light edge.
void drawAppIcon(QPainter& p, QSizeF, Glyph, int)
{
    // A compact-disc case with its disc rising from the top; the cover insert sits where
    // the Dock icon shows the playing track's artwork.
    const QRectF caseBox(6, 17, 116, 107);
    QPainterPath shape;
    shape.addRoundedRect(caseBox, 6, 6);

    // The disc behind the case.
    const QPointF discCentre(66, 60);
    const qreal discR = 52;
    QPainterPath disc;
    disc.addEllipse(discCentre, discR, discR);
    paintShadow(p, disc, QColor(0, 0, 0, 90), 2, QPointF(0, 1));
    QConicalGradient rainbow(discCentre, 90);
    const QColor bands[] = {{0xd8, 0xdc, 0xe6}, {0xff, 0xc8, 0xe6}, {0xc8, 0xe6, 0xff},
                            {0xf2, 0xf2, 0xf6}, {0xd0, 0xff, 0xe0}, {0xff, 0xf0, 0xc0},
                            {0xd8, 0xdc, 0xe6}};
    // The stops are a sixth of a turn apart. The last band equals the first, so the colours meet
    // without a seam straight above the centre.
    for (int i = 0; i < 7; ++i)
        rainbow.setColorAt(i / 6.0, bands[i]);
    p.fillPath(disc, rainbow);
    p.setPen(QPen(QColor(0x80, 0x86, 0x96), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(disc);

    paintShadow(p, shape, QColor(0, 0, 0, 140), 3, QPointF(0, 2));
    p.fillPath(shape, vertical(caseBox, QColor(0x3a, 0x3e, 0x4a), QColor(0x14, 0x16, 0x1c)));
    // The hinge down the left edge.
    const QRectF hinge(caseBox.left() + 2, caseBox.top() + 4, 7, caseBox.height() - 8);
    p.fillRect(hinge, QColor(0, 0, 0, 80));
    // The ridges start at y 24 and end with the one at y 116, inside the hinge's range of 21 to
    // 120.
    for (qreal y = hinge.top() + 3; y < hinge.bottom() - 2; y += 4)
        p.fillRect(QRectF(hinge.left() + 1, y, hinge.width() - 2, 1), QColor(255, 255, 255, 28));

    // The default insert.
    QPainterPath window;
    window.addRoundedRect(kArtWindow, 2, 2);
    // Without the matching restore, the gloss's frame and the edge of the case would be clipped to
    // the window.
    p.save();
    p.setClipPath(window);
    diagonalBackground(p, kArtWindow, QColor(0x4b, 0x3c, 0xc8), QColor(0xe2, 0x48, 0x7a));
    // This box is 92 points wide, so an emblem unit is 0.92 points. The reflection ends near y
    // 110, above the window's lower edge at 119.
    paintCoverFlowEmblem(p, kArtWindow.adjusted(2, 8, -2, 4));
    p.restore();
    drawIconGloss(p, QSizeF(128, 128), Glyph::Dot, 0);

    p.setPen(QPen(QColor(255, 255, 255, 50), 1));
    p.setBrush(Qt::NoBrush);
    // Moving a 1-point line in by half a point keeps it inside the case, and the radius drops from
    // 6 to 5.5 to stay parallel.
    p.drawRoundedRect(caseBox.adjusted(0.5, 0.5, -0.5, -0.5), 5.5, 5.5);
}

// Shares kArtWindow with drawAppIcon, so a gloss drawn on its own lines up with the icon's window.
// The size, glyph and variant have no effect.
void drawIconGloss(QPainter& p, QSizeF, Glyph, int)
{
    // The plastic front of the case over the artwork window: a curved glare across the upper
    // part and light edges, transparent elsewhere so the artwork shows through.
    QPainterPath window;
    window.addRoundedRect(kArtWindow, 2, 2);
    p.save();
    p.setClipPath(window);
    QPainterPath glare;
    glare.moveTo(kArtWindow.topLeft());
    glare.lineTo(kArtWindow.topRight());
    glare.lineTo(kArtWindow.right(), kArtWindow.top() + 26);
    glare.cubicTo(kArtWindow.left() + 70, kArtWindow.top() + 34, kArtWindow.left() + 30,
                  kArtWindow.top() + 50, kArtWindow.left(), kArtWindow.top() + 72);
    glare.closeSubpath();
    QLinearGradient g(kArtWindow.topLeft(), QPointF(kArtWindow.left() + 40, kArtWindow.top() + 70));
    g.setColorAt(0, QColor(255, 255, 255, 110));
    g.setColorAt(1, QColor(255, 255, 255, 14));
    p.fillPath(glare, g);
    p.restore();
    // The frame covers the first point outside the window, so it has to wait until the clip is
    // gone.
    p.setPen(QPen(QColor(0, 0, 0, 120), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(kArtWindow.adjusted(-0.5, -0.5, 0.5, 0.5), 2.5, 2.5);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.drawLine(QPointF(kArtWindow.left() + 2, kArtWindow.top() + 0.5),
               QPointF(kArtWindow.right() - 2, kArtWindow.top() + 0.5));
}

void drawJukeboxIcon(QPainter& p, QSizeF size, Glyph glyph, int)
{
    const qreal u = size.width() / 64.0;
    auto r = [&](qreal x, qreal y, qreal w, qreal h) { return QRectF(x * u, y * u, w * u, h * u); };
    // The cabinet: an arch over a box.
    QPainterPath cabinet;
    const QRectF body = r(8, 6, 48, 54);
    cabinet.moveTo(body.left(), body.bottom());
    cabinet.lineTo(body.left(), body.top() + body.width() / 2);
    // The arc's box is a square as wide as the body. Going from 180 degrees by -180 leads from the
    // left over the top to the right, starting where the previous line ended, at (8, 30) in units.
    cabinet.arcTo(QRectF(body.left(), body.top(), body.width(), body.width()), 180, -180);
    cabinet.lineTo(body.right(), body.bottom());
    cabinet.closeSubpath();
    paintShadow(p, cabinet, QColor(0, 0, 0, 120), 2 * u, QPointF(0, u));
    p.fillPath(cabinet, vertical(body, QColor(0xd2, 0x4a, 0x3a), QColor(0x7a, 0x1c, 0x16)));
    p.setPen(QPen(QColor(0xff, 0xe2, 0xb0), 1.6 * u));
    // Both outlines below need this, since drawPath fills as well: a leftover brush would cover
    // the cabinet and then the glowing glass.
    p.setBrush(Qt::NoBrush);
    p.drawPath(cabinet);
    // The glowing window with the records.
    QPainterPath glass;
    const QRectF pane = r(16, 13, 32, 30);
    glass.moveTo(pane.left(), pane.bottom());
    glass.lineTo(pane.left(), pane.top() + pane.width() / 2);
    glass.arcTo(QRectF(pane.left(), pane.top(), pane.width(), pane.width()), 180, -180);
    glass.lineTo(pane.right(), pane.bottom());
    glass.closeSubpath();
    QRadialGradient glow(pane.center(), pane.width() * 0.8);
    glow.setColorAt(0, QColor(0xff, 0xf0, 0xb8));
    glow.setColorAt(1, QColor(0xff, 0x9a, 0x3c));
    p.fillPath(glass, glow);
    p.setPen(QPen(QColor(0x5a, 0x14, 0x10), 0.8 * u));
    p.drawPath(glass);
    const QPainterPath notes = glyphIn(glyph, r(22, 20, 20, 20));
    p.fillPath(notes, QColor(0x7a, 0x1c, 0x16, 220));
    // The speaker grille.
    const QRectF grille = r(16, 46, 32, 10);
    QPainterPath grillePath;
    grillePath.addRoundedRect(grille, 2 * u, 2 * u);
    p.fillPath(grillePath, QColor(0x2a, 0x0c, 0x0a));
    // In units, the first bar starts 2.5 from the left and the last ends at 29.3 of 32, which
    // leaves nearly equal margins.
    for (int i = 0; i < 7; ++i)
        p.fillRect(QRectF(grille.left() + (2.5 + i * 4.2) * u, grille.top() + 2 * u, 1.6 * u,
                          grille.height() - 4 * u),
                   QColor(0xff, 0xc0, 0x80, 150));
}

} // namespace imagegen
