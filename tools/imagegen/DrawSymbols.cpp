/*
 * Paints small symbols such as buttons, list icons and overlay glyphs, plus a row of five stars
 * and a warning sign. The usual path is areaIn for the room inside the margins, fitted to scale
 * the glyph into it, and then fills from back to front: glow or shadow, an offset copy, the glyph
 * itself. The margins also give the glow and the offset copies their room. The last argument
 * carries the state, colour or count where a function uses one.
 */
#include "Drawers.h"
#include "PaintKit.h"

namespace imagegen
{

namespace
{

// The glyph scaled to fill area (keeping its proportions), centred on the area's centre.
QPainterPath fitted(Glyph glyph, const QRectF& area)
{
    // The glyph's own bounds are used, so blank margins in its 100-unit grid do not shrink it.
    // Width and height are divisors, which means the outline must have some extent both ways.
    const QPainterPath path = glyphPath(glyph);
    const QRectF bounds = path.boundingRect();
    const qreal scale = std::min(area.width() / bounds.width(), area.height() / bounds.height());
    // A point goes through these calls in reverse: the glyph's centre moves to the origin, is
    // scaled, then moves to the area's centre. A 68 x 68 glyph in a 34 x 20 area gets a scale of
    // 0.294 and comes out 20 x 20.
    QTransform t;
    t.translate(area.center().x(), area.center().y());
    t.scale(scale, scale);
    t.translate(-bounds.center().x(), -bounds.center().y());
    return t.map(path);
}

QRectF areaIn(QSizeF size, qreal insetX, qreal insetY)
{
    // The insets count on both sides: a 20 x 16 canvas with 3 and 2.5 leaves 14 x 11.
    return QRectF(insetX, insetY, size.width() - 2 * insetX, size.height() - 2 * insetY);
}

// A white symbol with a soft shadow, as the bezel and other overlays show it.
void paintOverlayGlyph(QPainter& p, const QPainterPath& path, const QColor& colour, qreal blur)
{
    // The drop grows with the blur: a blur of 3 puts the shadow 1.8 points lower.
    paintShadow(p, path, QColor(0, 0, 0, 120), blur, QPointF(0, blur * 0.6));
    const QRectF box = path.boundingRect();
    p.fillPath(path, vertical(box, colour, colour.darker(112)));
}

} // namespace

void drawBezelSymbol(QPainter& p, QSizeF size, Glyph glyph, int)
{
    paintOverlayGlyph(p, glyphIn(glyph, centredBox(size, 84)), palette::glyphBright, 3);
}

void drawBezelRating(QPainter& p, QSizeF size, Glyph, int stars)
{
    const qreal side = 22;
    const qreal gap = 2;
    // The row is 118 points wide, five stars of 22 and four gaps of 2, so on a 160-point canvas it
    // starts at 21.
    const qreal left = (size.width() - (5 * side + 4 * gap)) / 2;
    QPainterPath filled;
    QPainterPath empty;
    for (int i = 0; i < 5; ++i) {
        const QRectF box(left + i * (side + gap), (size.height() - side) / 2, side, side);
        // A count of 0 or less gives five outlines, and 5 or more gives five full stars. Stars of
        // a kind share one path, so their shadow and gradient are laid once for the group.
        if (i < stars)
            filled.addPath(glyphIn(Glyph::Star, box));
        else
            empty.addPath(glyphIn(Glyph::StarOutline, box));
    }
    paintOverlayGlyph(p, filled, palette::glyphBright, 2);
    paintOverlayGlyph(p, empty, withAlpha(palette::glyphBright, 0.6), 2);
}

void drawButton(QPainter& p, QSizeF size, Glyph glyph, int style)
{
    const QPainterPath path = fitted(glyph, areaIn(size, 3, 2.5));
    // The style splits into two independent traits: on chooses the accent colours, while lit takes
    // the brighter colour of the pair and adds a glow.
    const bool on = style == On || style == OnHighlighted;
    const bool lit = style == Highlighted || style == OnHighlighted;
    const QColor colour = on ? (lit ? palette::accentBright : palette::accent)
                             : (lit ? palette::glyphBright : palette::glyph);
    if (lit)
        paintShadow(p, path, withAlpha(on ? palette::accent : palette::glyphBright, 0.7), 1.6, {});
    // The dark copy has to come after the glow and before the face, so that a dark line remains
    // under the glyph.
    p.fillPath(path.translated(0, 1), QColor(0, 0, 0, 150));
    p.fillPath(path, vertical(path.boundingRect(), colour.lighter(108), colour.darker(110)));
}

void drawDeskButton(QPainter& p, QSizeF size, Glyph glyph, int style)
{
    const QPainterPath path = fitted(glyph, areaIn(size, 4, 4));
    // On is the one style that changes the colour here; Normal, Highlighted and OnHighlighted look
    // alike.
    paintOverlayGlyph(p, path, style == On ? palette::accentBright : palette::glyphBright, 1.2);
}

void drawTitleBarButton(QPainter& p, QSizeF size, Glyph glyph, int hover)
{
    const QPainterPath path = fitted(glyph, areaIn(size, 1.5, 1.5));
    const QColor colour = hover ? palette::glyphBright : QColor(0xa6, 0xa6, 0xa6);
    p.fillPath(path.translated(0, 0.8), QColor(0, 0, 0, 140));
    p.fillPath(path, colour);
}

void drawTitleBarPopup(QPainter& p, QSizeF size, Glyph glyph, int)
{
    const QPainterPath path = fitted(glyph, areaIn(size, 1, 1.5));
    p.fillPath(path.translated(0, 0.8), QColor(0, 0, 0, 140));
    p.fillPath(path, withAlpha(palette::glyphBright, 0.9));
}

void drawListIcon(QPainter& p, QSizeF size, Glyph glyph, int variant)
{
    if (variant == 1) { // the unplayed dot: a small glossy sphere
        const QPointF c(size.width() / 2, size.height() / 2);
        // The light sits up and left of the dot's centre. The lower right edge is about 5.4 points
        // from it, beyond the 4.6-point radius, and so takes the deep accent.
        QRadialGradient g(c + QPointF(-1.2, -1.4), 4.6);
        g.setColorAt(0, palette::accentBright);
        g.setColorAt(0.6, palette::accent);
        g.setColorAt(1, palette::accentDeep);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, 3.6, 3.6);
        return;
    }
    const QColor colour = variant == 0 ? palette::accent : palette::accentDeep;
    p.fillPath(fitted(glyph, areaIn(size, 2, 3)), colour);
}

void drawStatusItem(QPainter& p, QSizeF size, Glyph glyph, int alternate)
{
    const QPainterPath path = fitted(glyph, areaIn(size, 0.5, 0.5));
    if (alternate) {
        p.fillPath(path, palette::glyphBright);
        return;
    }
    // A light copy just below a dark glyph makes it look engraved; the alternate look is a single
    // bright fill.
    p.fillPath(path.translated(0, 0.7), QColor(255, 255, 255, 120));
    p.fillPath(path, QColor(0x2a, 0x2a, 0x2a));
}

void drawPlaylistKind(QPainter& p, QSizeF size, Glyph glyph, int hue)
{
    // The two tables pair up entry by entry: tops[3] shades into bottoms[3]. hue is used directly
    // as the index and must be from 0 to 6, and a new hue needs an entry in both.
    static const QColor tops[] = {{0x62, 0xa6, 0xf7}, {0xa8, 0x80, 0xf5}, {0x8c, 0x98, 0xa8},
                                  {0xff, 0xb0, 0x4e}, {0xf7, 0x70, 0x8e}, {0x5e, 0xd0, 0x7c},
                                  {0x4f, 0xcf, 0xd6}};
    static const QColor bottoms[] = {{0x2a, 0x68, 0xd0}, {0x6a, 0x40, 0xcc}, {0x4c, 0x57, 0x66},
                                     {0xea, 0x72, 0x14}, {0xcf, 0x34, 0x5a}, {0x28, 0x98, 0x4a},
                                     {0x18, 0x92, 0xa2}};
    const QRectF tile(0.5, 0.5, size.width() - 1, size.height() - 1);
    QPainterPath shape;
    shape.addRoundedRect(tile, 3.5, 3.5);
    p.fillPath(shape, vertical(tile, tops[hue], bottoms[hue]));
    p.setPen(QPen(bottoms[hue].darker(125), 0.8));
    p.drawPath(shape);
    const QPainterPath path = fitted(glyph, tile.adjusted(3.2, 3.2, -3.2, -3.2));
    p.fillPath(path.translated(0, 0.6), QColor(0, 0, 0, 70));
    p.fillPath(path, palette::glyphBright);
}

void drawTemplateIcon(QPainter& p, QSizeF size, Glyph glyph, int)
{
    // One flat black with no shading leaves the shape to the alpha channel, which is what macOS
    // uses of a template image.
    p.fillPath(fitted(glyph, areaIn(size, 1.5, 1.5)), QColor(0, 0, 0, 210));
}

void drawWarningSign(QPainter& p, QSizeF size, Glyph, int)
{
    const QRectF box = areaIn(size, 0.5, 0.5);
    // The sign has the same measures as warning() in Glyphs.cpp, but keeps triangle and mark apart
    // so that they can have different colours. On a 20-point canvas the scale is 0.19, and the tip
    // (50, 8), before rounding, lands at (10, 2.02).
    QTransform t;
    t.translate(box.left(), box.top());
    t.scale(box.width() / 100.0, box.height() / 100.0);
    const QPainterPath triangle = t.map(roundedPolygon(QPolygonF{{50, 8}, {96, 90}, {4, 90}}, 10));
    p.fillPath(triangle, vertical(box, palette::gold, palette::goldDeep));
    // The triangle is already mapped, so this width is in canvas points, not grid units.
    p.setPen(QPen(palette::goldDeep.darker(130), 0.7));
    p.drawPath(triangle);
    QPainterPath mark;
    mark.addRoundedRect(QRectF(44.5, 34, 11, 32), 5.5, 5.5);
    mark.addEllipse(QPointF(50, 77), 6, 6);
    p.fillPath(t.map(mark), QColor(0x3a, 0x2a, 0x05));
}

} // namespace imagegen
