/*
 * Paints the pieces of stretchable controls, along with knobs, arrows and rating marks. For a
 * control cut into two ends and a middle, the whole shape is laid out 60 points long and the
 * painter is moved until the wanted piece falls on the canvas; the pieces fit together because
 * they come from one drawing. That translation stays on the painter, so each such picture needs a
 * painter with a fresh transform. Fills come before outlines, which then cover the edges.
 */
#include "Drawers.h"
#include "PaintKit.h"

namespace imagegen
{

namespace
{

// The part of a long horizontal shape that a cap or fill image shows: the shape is laid out
// 60 points long and shifted so that the wanted end (or the middle) falls on the canvas.
qreal shiftFor(int part, QSizeF size, qreal length)
{
    // For a canvas 8 points wide the shifts are 0, -52 and -26, which show the stretches 0 to 8,
    // 52 to 60 and 26 to 34. Any other part value counts as the middle.
    switch (part) {
    case LeftCap:
        return 0;
    case RightCap:
        return size.width() - length;
    default:
        return -(length - size.width()) / 2;
    }
}

// The same for a vertical shape and the top/fill/bottom parts of a scroll bar.
qreal verticalShift(int part, QSizeF size, qreal length)
{
    // The on variants of the slot share the shift of the plain ones, so the edges stay put when
    // one replaces the other. KnobFill and SlotFill take the default.
    switch (part) {
    case KnobTop:
    case SlotTop:
    case SlotTopOn:
        return 0;
    case KnobBottom:
    case SlotBottom:
    case SlotBottomOn:
        return size.height() - length;
    default:
        return -(length - size.height()) / 2;
    }
}

QPainterPath rounded(const QRectF& r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

} // namespace

// partAndOn packs two values: the units digit is the CapPart, and 10 is added for the on state. So
// 12 is the right cap, switched on.
void drawSegmentPart(QPainter& p, QSizeF size, Glyph, int partAndOn)
{
    const bool on = partAndOn >= 10;
    const int part = partAndOn % 10;
    const qreal length = 60;
    // The rounded corners take up 5.5 points at either end, so the middle piece stays free of them
    // on canvases narrower than 49 points.
    p.translate(shiftFor(part, size, length), 0);
    // The half point of inset keeps the 1-point outline on the canvas. The body ends 1.5 points
    // above the bottom to leave room for the light copy 1 point lower.
    const QRectF body(0.5, 0.5, length - 1, size.height() - 2);
    const QPainterPath shape = rounded(body, 5);
    // Engraved edge: a faint light line under the control.
    p.fillPath(rounded(body.translated(0, 1), 5), QColor(255, 255, 255, 22));
    if (on) {
        p.fillPath(shape, vertical(body, QColor(0x17, 0x17, 0x17), QColor(0x2a, 0x2a, 0x2a)));
        p.save();
        p.setClipPath(shape);
        // The shadow is cast by the strip left at the top when a copy starting 2 points lower is
        // cut away. That copy also reaches 6 points further down, so no strip is left at the
        // bottom. The clip keeps the blur inside the shape.
        paintShadow(p, shape.subtracted(rounded(body.adjusted(0, 2, 0, 6), 5)),
                    QColor(0, 0, 0, 170), 1.2, {});
        p.restore();
    } else {
        p.fillPath(shape, vertical(body, QColor(0x4c, 0x4c, 0x4c), QColor(0x2c, 0x2c, 0x2c)));
        // The shape minus itself moved down by 1 point leaves a thin light line along the top
        // edge.
        p.fillPath(shape.subtracted(rounded(body.adjusted(0, 1, 0, 1), 5)),
                   QColor(255, 255, 255, 46));
    }
    p.setPen(QPen(QColor(0x0c, 0x0c, 0x0c, 230), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

void drawVolumeBarPart(QPainter& p, QSizeF size, Glyph, int part)
{
    const qreal length = 60;
    p.translate(shiftFor(part, size, length), 0);
    // Nothing is stroked here, so the groove needs no half-point inset; the last point of height
    // belongs to the light copy.
    const QRectF groove(0, 0, length, size.height() - 1);
    p.fillPath(rounded(groove.translated(0, 1), groove.height() / 2), QColor(255, 255, 255, 30));
    p.fillPath(rounded(groove, groove.height() / 2),
               vertical(groove, QColor(0x05, 0x05, 0x05), QColor(0x22, 0x22, 0x22)));
}

void drawDeskSliderPart(QPainter& p, QSizeF size, Glyph, int part)
{
    const qreal length = 60;
    p.translate(shiftFor(part, size, length), 0);
    const QRectF groove(0.5, 1, length - 1, size.height() - 2);
    const QPainterPath shape = rounded(groove, groove.height() / 2);
    p.fillPath(shape, vertical(groove, QColor(0, 0, 0, 110), QColor(255, 255, 255, 40)));
    // drawPath also fills with the current brush, so the painter must arrive with its default
    // empty brush. The scroller parts and the scroll arrow count on the same.
    p.setPen(QPen(QColor(255, 255, 255, 90), 0.8));
    p.drawPath(shape);
}

void drawKnob(QPainter& p, QSizeF size, Glyph, int highlighted)
{
    // The disc stays 1.2 points from the sides and sits 0.3 points high to leave room for its
    // outline and shadow. A canvas 14 points wide gives a radius of 5.8.
    const QPointF c(size.width() / 2, size.height() / 2 - 0.3);
    const qreal r = size.width() / 2 - 1.2;
    QPainterPath disc;
    disc.addEllipse(c, r, r);
    paintShadow(p, disc, QColor(0, 0, 0, 170), 0.8, QPointF(0, 0.7));
    const QRectF box = disc.boundingRect();
    if (highlighted)
        p.fillPath(disc, vertical(box, QColor(0xff, 0xff, 0xff), QColor(0xb8, 0xda, 0xff)));
    else
        p.fillPath(disc, vertical(box, QColor(0xf6, 0xf6, 0xf6), QColor(0xb4, 0xb4, 0xb4)));
    p.setPen(QPen(highlighted ? palette::accentDeep : QColor(0x20, 0x20, 0x20, 170), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(disc);
    QRadialGradient dimple(c, r * 0.4);
    dimple.setColorAt(0, QColor(0, 0, 0, 60));
    dimple.setColorAt(1, QColor(0, 0, 0, 0));
    // A pen would draw a hard ring around a dimple that fades to nothing at its edge.
    p.setPen(Qt::NoPen);
    p.setBrush(dimple);
    p.drawEllipse(c, r * 0.4, r * 0.4);
}

// The colour varies with height alone and the ends are square, so the picture can be stretched or
// repeated sideways without a seam.
void drawProgressFill(QPainter& p, QSizeF size, Glyph, int)
{
    const QRectF box(0, 0, size.width(), size.height());
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0, QColor(0x9c, 0xd0, 0xff, 96));
    g.setColorAt(0.5, QColor(0x4d, 0xa8, 0xff, 60));
    g.setColorAt(1, QColor(0x4d, 0xa8, 0xff, 26));
    p.fillRect(box, g);
    p.fillRect(QRectF(0, 0, size.width(), 1), QColor(0xcf, 0xe8, 0xff, 110));
}

void drawScrollerPart(QPainter& p, QSizeF size, Glyph, int part)
{
    const qreal length = 60;
    p.translate(0, verticalShift(part, size, length));
    const bool knob = part == KnobTop || part == KnobFill || part == KnobBottom;
    if (knob) {
        // The knob is inset 3.5 points and the slot 1.5, so the knob keeps 2 points of slot
        // visible on either side: on a canvas 15 points wide they measure 8 and 12.
        const QRectF body(3.5, 1.5, size.width() - 7, length - 3);
        const QPainterPath shape = rounded(body, body.width() / 2);
        QLinearGradient g(body.topLeft(), body.topRight());
        g.setColorAt(0, QColor(0x86, 0x86, 0x86));
        g.setColorAt(1, QColor(0x5c, 0x5c, 0x5c));
        p.fillPath(shape, g);
        p.setPen(QPen(QColor(0x10, 0x10, 0x10, 200), 1));
        p.drawPath(shape);
        return;
    }
    // SlotFill has no on counterpart in the enum and takes the plain colours.
    const bool on = part == SlotTopOn || part == SlotBottomOn;
    const QRectF body(1.5, 0.5, size.width() - 3, length - 1);
    const QPainterPath shape = rounded(body, body.width() / 2);
    QLinearGradient g(body.topLeft(), body.topRight());
    g.setColorAt(0, on ? QColor(0x1e, 0x1e, 0x1e) : QColor(0x0c, 0x0c, 0x0c));
    g.setColorAt(1, on ? QColor(0x30, 0x30, 0x30) : QColor(0x1a, 0x1a, 0x1a));
    p.fillPath(shape, g);
    p.setPen(QPen(QColor(255, 255, 255, on ? 40 : 22), 1));
    p.drawPath(shape);
}

void drawScrollArrow(QPainter& p, QSizeF size, Glyph glyph, int pressed)
{
    const QRectF body(1.5, 1.5, size.width() - 3, size.height() - 3);
    const QPainterPath shape = rounded(body, 4);
    p.fillPath(shape, vertical(body, pressed ? QColor(0x46, 0x46, 0x46) : QColor(0x33, 0x33, 0x33),
                               pressed ? QColor(0x38, 0x38, 0x38) : QColor(0x22, 0x22, 0x22)));
    p.setPen(QPen(QColor(0x08, 0x08, 0x08, 220), 1));
    p.drawPath(shape);
    // The arrow asks for a 10-point box whatever the size of the canvas.
    const QPainterPath arrow = glyphIn(glyph, centredBox(size, 10));
    p.fillPath(arrow, pressed ? palette::glyphBright : QColor(0xb0, 0xb0, 0xb0));
}

void drawVolumeItem(QPainter& p, QSizeF size, Glyph, int on)
{
    const QRectF cell(1.5, 1.5, size.width() - 3, size.height() - 3);
    const QPainterPath shape = rounded(cell, 2);
    // The lit cell is opaque and can carry a shadow; under the translucent one a shadow would show
    // through.
    if (on) {
        paintShadow(p, shape, QColor(0, 0, 0, 110), 0.6, QPointF(0, 0.5));
        p.fillPath(shape, vertical(cell, QColor(0xff, 0xff, 0xff), QColor(0xd2, 0xd2, 0xd2)));
    } else {
        p.fillPath(shape, QColor(255, 255, 255, 44));
        p.setPen(QPen(QColor(255, 255, 255, 36), 0.8));
        p.drawPath(shape);
    }
}

void drawRatingMark(QPainter& p, QSizeF size, Glyph glyph, int mark)
{
    // The glyph follows the shorter side, less half a point for its outline. GreyDot does not use
    // the glyph and keeps a radius of 1.6 points. A mark outside the enum leaves the canvas as it
    // was.
    const qreal side = std::min(size.width(), size.height()) - 0.5;
    const QRectF box = centredBox(size, side);
    const QPainterPath path = glyphIn(glyph, box);
    switch (mark) {
    case GoldStar:
        p.fillPath(path, vertical(box, palette::gold.lighter(112), palette::goldDeep));
        p.setPen(QPen(palette::goldDeep.darker(140), 0.6));
        p.drawPath(path);
        break;
    case EmptyStar:
        p.fillPath(path, QColor(255, 255, 255, 46));
        break;
    case GreyStar:
        p.fillPath(path, palette::menuGrey);
        break;
    case GreyDot:
        p.setPen(Qt::NoPen);
        p.setBrush(palette::menuGrey);
        p.drawEllipse(box.center(), 1.6, 1.6);
        break;
    }
}

} // namespace imagegen
