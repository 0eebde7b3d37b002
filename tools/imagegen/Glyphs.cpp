/*
 * Builds glyph outlines as fillable paths on a 100 x 100 grid with y pointing down. glyphPath
 * chooses the shape, and the builders before it compose shapes from rectangles, circles, rounded
 * polygons and strokes. strokeOf turns lines into areas, so that parts can be united and cut from
 * one another. The order of these operations matters: a part added after a cut stays whole. Holes
 * are real gaps through which the background shows. Paths are not cached, so each call builds its
 * outline anew.
 */
#include "Glyphs.h"

#include <QLineF>
#include <QPainterPathStroker>
#include <QTransform>
#include <cmath>
#include <numbers>

namespace imagegen
{

// Returns the area that a pen of this width would cover. A raw stroke can overlap itself;
// simplified() merges the overlaps, so that the result fills evenly and can be used in further
// unions and cuts.
QPainterPath strokeOf(const QPainterPath& path, qreal width, Qt::PenCapStyle cap,
                      Qt::PenJoinStyle join)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(join);
    return stroker.createStroke(path).simplified();
}

// Replaces each corner with a quadratic curve that has the corner as its control point. This works
// for outward and inward corners alike, as starPath and gear need. Neighbouring points must
// differ, since the edge lengths are divisors. An empty polygon gives an empty path.
QPainterPath roundedPolygon(const QPolygonF& polygon, qreal radius)
{
    QPainterPath path;
    const int n = polygon.size();
    for (int i = 0; i < n; ++i) {
        // Adding n before the modulo keeps the index from going negative: for the first point it
        // yields n - 1, the last one.
        const QPointF prev = polygon[(i + n - 1) % n];
        const QPointF cur = polygon[i];
        const QPointF next = polygon[(i + 1) % n];
        const qreal inLen = QLineF(prev, cur).length();
        const qreal outLen = QLineF(cur, next).length();
        // Half an edge is the limit, so the curves at its two ends cannot overlap: a radius of 5
        // on an edge 6 long becomes 3.
        const qreal r = std::min({radius, inLen / 2, outLen / 2});
        const QPointF a = cur + (prev - cur) * (r / inLen);
        const QPointF b = cur + (next - cur) * (r / outLen);
        if (i == 0)
            path.moveTo(a);
        else
            path.lineTo(a);
        path.quadTo(cur, b);
    }
    // Adds the last edge, from the end of the final curve back to the start of the first.
    path.closeSubpath();
    return path;
}

QPainterPath starPath(QPointF centre, qreal outer, qreal inner, int points)
{
    QPolygonF polygon;
    for (int i = 0; i < points * 2; ++i) {
        // With y pointing down, -90 degrees is the top, so the first tip points up. Five points
        // give steps of 36 degrees, with tips at even steps and notches at odd ones.
        const qreal angle = -std::numbers::pi / 2 + i * std::numbers::pi / points;
        const qreal r = (i % 2 == 0) ? outer : inner;
        polygon << centre + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
    return roundedPolygon(polygon, outer * 0.08);
}

// The parts are fractions of the box: in RepeatOne's 24 x 34 box the stem is 7.2 wide and the flag
// 6.24 thick. The flag's centre line starts on the top edge, so its thickness reaches slightly
// above the box.
QPainterPath digitOne(QRectF box)
{
    // A bold "1": a stem with a flag, drawn as a path so it never depends on installed fonts.
    const qreal w = box.width();
    const qreal h = box.height();
    QPainterPath stem;
    stem.addRoundedRect(QRectF(box.left() + w * 0.42, box.top(), w * 0.30, h), w * 0.06, w * 0.06);
    QPainterPath flag;
    flag.moveTo(box.left() + w * 0.50, box.top());
    flag.lineTo(box.left() + w * 0.12, box.top() + h * 0.26);
    return stem.united(strokeOf(flag, w * 0.26));
}

namespace
{

QPainterPath rect(qreal x, qreal y, qreal w, qreal h, qreal r)
{
    QPainterPath p;
    p.addRoundedRect(QRectF(x, y, w, h), r, r);
    return p;
}

QPainterPath circle(QPointF c, qreal r)
{
    QPainterPath p;
    p.addEllipse(c, r, r);
    return p;
}

QPainterPath triangle(QPointF a, QPointF b, QPointF c, qreal radius)
{
    return roundedPolygon(QPolygonF{a, b, c}, radius);
}

// Angles are in degrees, counter-clockwise from three o'clock. Without arcMoveTo, arcTo would
// first draw a line from the path's start at (0, 0).
QPainterPath arc(QPointF c, qreal r, qreal startDeg, qreal spanDeg)
{
    QPainterPath p;
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    p.arcMoveTo(box, startDeg);
    p.arcTo(box, startDeg, spanDeg);
    return p;
}

// Maps x to 100 - x, so a corner at 4 goes to 96 and the margins stay equal.
QPainterPath mirrored(const QPainterPath& path)
{
    return QTransform(-1, 0, 0, 1, 100, 0).map(path);
}

// Maps y to 100 - y, which turns ArrowUp's base at 70 into ArrowDown's at 30.
QPainterPath flipped(const QPainterPath& path)
{
    return QTransform(1, 0, 0, -1, 0, 100).map(path);
}

// With dx 0 the wide front edge stands at x 50, which leaves the right half for waves or a cross.
// Glyph::Speaker stands alone and uses 14 to come nearer the middle.
QPainterPath speakerBody(qreal dx)
{
    return roundedPolygon(QPolygonF{{10 + dx, 36},
                                    {28 + dx, 36},
                                    {50 + dx, 16},
                                    {50 + dx, 84},
                                    {28 + dx, 64},
                                    {10 + dx, 64}},
                          5);
}

// The head is built pointing right with its tip on the origin. It therefore turns about the tip,
// and the translation puts the tip where it is wanted; 180 degrees points left.
QPainterPath arrowHead(QPointF tip, qreal angleDeg, qreal length, qreal halfWidth)
{
    QTransform t;
    t.translate(tip.x(), tip.y());
    t.rotate(angleDeg);
    return t.map(roundedPolygon(QPolygonF{{0, 0}, {-length, -halfWidth}, {-length, halfWidth}}, 2));
}

QPainterPath shuffle()
{
    QPainterPath a;
    a.moveTo(8, 30);
    a.lineTo(26, 30);
    a.cubicTo(48, 30, 52, 70, 74, 70);
    a.lineTo(78, 70);
    QPainterPath b;
    b.moveTo(8, 70);
    b.lineTo(26, 70);
    b.cubicTo(48, 70, 52, 30, 74, 30);
    b.lineTo(78, 30);
    const QPainterPath strokeA = strokeOf(a, 9, Qt::FlatCap);
    // At 19 against the line's 9, the gap leaves 5 units clear on both sides of the crossing. It
    // must be cut from b before strokeA is added, or it would remove strokeA as well.
    const QPainterPath gap = strokeOf(a, 19, Qt::FlatCap);
    QPainterPath result = strokeOf(b, 9, Qt::FlatCap).subtracted(gap).united(strokeA);
    // The heads reach back to x 76 and the lines run to 78, so they overlap by 2 and merge.
    result = result.united(arrowHead({94, 30}, 0, 18, 13));
    result = result.united(arrowHead({94, 70}, 0, 18, 13));
    return result;
}

QPainterPath repeatLoop()
{
    // The two halves, arrow heads included, are one shape turned by 180 degrees about (50, 50). A
    // change to one needs the matching change in the other. The middle stays free for the digit of
    // RepeatOne.
    QPainterPath top;
    top.moveTo(14, 60);
    top.lineTo(14, 44);
    top.quadTo(14, 24, 34, 24);
    top.lineTo(72, 24);
    QPainterPath bottom;
    bottom.moveTo(86, 40);
    bottom.lineTo(86, 56);
    bottom.quadTo(86, 76, 66, 76);
    bottom.lineTo(28, 76);
    QPainterPath result = strokeOf(top, 9).united(strokeOf(bottom, 9));
    result = result.united(arrowHead({88, 24}, 0, 18, 13));
    result = result.united(arrowHead({12, 76}, 180, 18, 13));
    return result;
}

QPainterPath slashed(const QPainterPath& path)
{
    QPainterPath slash;
    slash.moveTo(18, 12);
    slash.lineTo(82, 88);
    // The wide cut comes first and the line goes into its middle: 20 against 8 leaves 6 units
    // clear on either side, so the slash stands apart from the glyph.
    return path.subtracted(strokeOf(slash, 20)).united(strokeOf(slash, 8));
}

QPainterPath vinyl()
{
    QPainterPath disc = circle({50, 50}, 46);
    // Full-circle strokes are cut out as grooves; the wider ring at radius 20 then sets the label
    // apart from the rest of the disc.
    for (qreal r : {38.0, 31.0})
        disc = disc.subtracted(strokeOf(arc({50, 50}, r, 0, 360), 2.2));
    return disc.subtracted(strokeOf(arc({50, 50}, 20, 0, 360), 4)).subtracted(circle({50, 50}, 4));
}

QPainterPath note()
{
    QTransform t;
    t.translate(36, 74);
    // The tilt lifts the right end of the head. The long axis ends near x 50.8, beside the stem's
    // right edge at 51, so head and stem meet without a step.
    t.rotate(-22);
    QPainterPath head;
    head.addEllipse(QPointF(0, 0), 16, 11);
    QPainterPath result = t.map(head);
    result = result.united(rect(43, 14, 8, 62, 2));
    QPainterPath flag;
    flag.moveTo(47, 16);
    flag.cubicTo(52, 34, 74, 32, 70, 56);
    return result.united(strokeOf(flag, 9));
}

QPainterPath notes()
{
    QPainterPath result;
    for (QPointF c : {QPointF(26, 74), QPointF(70, 66)}) {
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(-22);
        QPainterPath head;
        head.addEllipse(QPointF(0, 0), 14, 10);
        result = result.united(t.map(head));
    }
    // The right note stands 8 units higher than the left, in its head and its stem alike, and the
    // beam slants to follow.
    result = result.united(rect(32, 22, 7, 52, 2)).united(rect(76, 14, 7, 52, 2));
    return result.united(roundedPolygon(QPolygonF{{32, 22}, {83, 12}, {83, 26}, {32, 36}}, 2));
}

QPainterPath broadcast()
{
    QPainterPath result = circle({50, 42}, 9);
    for (qreal r : {21.0, 34.0}) {
        // The arcs cover 135 to 225 degrees on the left and -45 to 45 on the right, which leaves
        // the bottom open for the mast.
        result = result.united(strokeOf(arc({50, 42}, r, 135, 90), 7));
        result = result.united(strokeOf(arc({50, 42}, r, -45, 90), 7));
    }
    return result.united(roundedPolygon(QPolygonF{{47, 48}, {53, 48}, {62, 92}, {38, 92}}, 3));
}

QPainterPath podcast()
{
    QPainterPath result = circle({50, 40}, 11);
    // Starting at -35 and spanning 250 degrees, the arc ends at 215. It is symmetrical about the
    // top, with an opening of 110 degrees below for the body.
    result = result.united(strokeOf(arc({50, 40}, 24, -35, 250), 7));
    result = result.united(strokeOf(arc({50, 40}, 38, -35, 250), 7));
    return result.united(rect(43.5, 57, 13, 35, 6.5));
}

QPainterPath coverFlow()
{
    QPainterPath result = rect(30, 20, 40, 60, 5);
    // The side cover ends at x 24 and the middle one starts at 30; the gap of 6 keeps them apart
    // in a single-colour glyph, and the mirrored copy has the same gap.
    const QPainterPath left = roundedPolygon(QPolygonF{{4, 30}, {24, 22}, {24, 78}, {4, 70}}, 3);
    return result.united(left).united(mirrored(left));
}

QPainterPath gear()
{
    QPolygonF teeth;
    const int n = 8;
    for (int i = 0; i < n * 4; ++i) {
        // Four points make a tooth, two on radius 46 and two on 35, at steps of 11.25 degrees.
        // Taking off half a step puts the first pair at -5.6 and 5.6 degrees, so that tooth is
        // centred on three o'clock.
        const qreal angle = (i * 2 * std::numbers::pi) / (n * 4) - std::numbers::pi / (n * 4);
        const qreal r = (i % 4 == 0 || i % 4 == 1) ? 46 : 35;
        teeth << QPointF(50 + r * std::cos(angle), 50 + r * std::sin(angle));
    }
    return roundedPolygon(teeth, 3).subtracted(circle({50, 50}, 14));
}

QPainterPath book()
{
    QPainterPath left =
        roundedPolygon(QPolygonF{{6, 22}, {30, 18}, {47, 26}, {47, 86}, {30, 78}, {6, 82}}, 4);
    // The left page ends at x 47 and its mirror image begins at 53, so the spine is a gap of 6.
    return left.united(mirrored(left));
}

QPainterPath bag()
{
    QPainterPath body = roundedPolygon(QPolygonF{{16, 34}, {84, 34}, {90, 90}, {10, 90}}, 6);
    // The handle meets the top of the bag at x 34 and 66, and the two holes sit below those
    // points.
    QPainterPath handle = arc({50, 34}, 16, 0, 180);
    return body.united(strokeOf(handle, 8))
        .subtracted(circle({34, 48}, 4))
        .subtracted(circle({66, 48}, 4));
}

QPainterPath atom()
{
    QPainterPath orbit;
    orbit.addEllipse(QPointF(50, 50), 44, 16);
    QPainterPath result;
    // An ellipse repeats after half a turn, so three tilts 60 degrees apart are evenly spread. A
    // point is first moved to the origin, then turned, then moved back, which turns the orbit in
    // place.
    for (qreal angle : {0.0, 60.0, 120.0}) {
        QTransform t;
        t.translate(50, 50);
        t.rotate(angle);
        t.translate(-50, -50);
        result = result.united(strokeOf(t.map(orbit), 6));
    }
    return result.united(circle({50, 50}, 9));
}

QPainterPath film()
{
    QPainterPath strip = rect(14, 6, 72, 88, 6);
    // The holes start at y 12, 28, 44, 60 and 76, and the columns at x 19 and 73 mirror each
    // other.
    for (int i = 0; i < 5; ++i) {
        strip = strip.subtracted(rect(19, 12 + i * 16, 8, 9, 1.5));
        strip = strip.subtracted(rect(73, 12 + i * 16, 8, 9, 1.5));
    }
    return strip.subtracted(rect(33, 12, 34, 34, 2)).subtracted(rect(33, 54, 34, 34, 2));
}

QPainterPath camera()
{
    QPainterPath body = rect(6, 28, 60, 46, 8);
    QPainterPath lens = roundedPolygon(QPolygonF{{70, 42}, {94, 30}, {94, 72}, {70, 60}}, 3);
    return body.united(lens);
}

QPainterPath download()
{
    QPainterPath shaft = rect(43, 8, 14, 44, 3);
    QPainterPath head = roundedPolygon(QPolygonF{{24, 46}, {76, 46}, {50, 72}}, 3);
    QPainterPath tray;
    tray.moveTo(12, 66);
    tray.lineTo(12, 88);
    tray.lineTo(88, 88);
    tray.lineTo(88, 66);
    return shaft.united(head).united(strokeOf(tray, 9));
}

QPainterPath keyboard()
{
    QPainterPath body = rect(2, 22, 96, 58, 9);
    // The keys do not overlap, so they can be gathered in one path and cut in a single operation.
    // The second row starts 5 units further right, about half the 10.5 pitch, for the usual
    // stagger.
    QPainterPath keys;
    for (int col = 0; col < 8; ++col)
        keys.addRoundedRect(QRectF(10 + col * 10.5, 31, 8, 8), 2, 2);
    for (int col = 0; col < 7; ++col)
        keys.addRoundedRect(QRectF(15 + col * 10.5, 44, 8, 8), 2, 2);
    keys.addRoundedRect(QRectF(10, 57, 13, 9), 2, 2);
    keys.addRoundedRect(QRectF(27, 57, 46, 9), 2, 2);
    keys.addRoundedRect(QRectF(77, 57, 13, 9), 2, 2);
    return body.subtracted(keys);
}

QPainterPath gradCap()
{
    QPainterPath board = roundedPolygon(QPolygonF{{50, 18}, {96, 38}, {50, 58}, {4, 38}}, 3);
    QPainterPath crown =
        roundedPolygon(QPolygonF{{24, 50}, {76, 50}, {76, 74}, {50, 82}, {24, 74}}, 5);
    QPainterPath tassel;
    tassel.moveTo(84, 42);
    tassel.lineTo(84, 72);
    return board.united(crown).united(strokeOf(tassel, 5));
}

QPainterPath bell()
{
    QPainterPath body;
    body.moveTo(50, 12);
    // The right side runs down and the left side back up with mirrored points, such as 74 and 26
    // or 88 and 12. A change on one side needs its counterpart on the other.
    body.cubicTo(74, 12, 76, 34, 76, 50);
    body.cubicTo(76, 64, 88, 72, 88, 76);
    body.lineTo(12, 76);
    body.cubicTo(12, 72, 24, 64, 24, 50);
    body.cubicTo(24, 34, 26, 12, 50, 12);
    body.closeSubpath();
    return body.united(circle({50, 84}, 9)).united(circle({50, 10}, 6));
}

QPainterPath noteList()
{
    QPainterPath result;
    for (int i = 0; i < 3; ++i)
        result = result.united(rect(6, 16 + i * 22, 48, 10, 5));
    QPainterPath n = note();
    QTransform t;
    // The scale applies before the shift: the note's left end, near x 21, comes to about 57 and
    // clears the bars, which end at 54.
    t.translate(44, 30);
    t.scale(0.62, 0.62);
    return result.united(t.map(n));
}

QPainterPath lock(bool open)
{
    QPainterPath body = rect(18, 44, 64, 48, 8);
    QPainterPath shackle;
    shackle.moveTo(32, 46);
    shackle.lineTo(32, 30);
    shackle.arcTo(QRectF(32, 10, 36, 36), 180, -180);
    // The closed shackle runs 2 units into the body so that both merge. The open one has a shorter
    // right leg.
    shackle.lineTo(68, open ? 38 : 46);
    QPainterPath shape = strokeOf(shackle, 10, Qt::FlatCap);
    // Moved 22 right and 6 up, the open shackle's legs end at y 40 and 32, above the body's top at
    // 44.
    if (open)
        shape = QTransform::fromTranslate(22, -6).map(shape);
    return body.united(shape).subtracted(rect(45, 58, 10, 22, 5));
}

// drawWarningSign() in DrawSymbols.cpp repeats these measures for its two-colour sign, so the two
// have to change together to stay alike.
QPainterPath warning()
{
    QPainterPath tri = roundedPolygon(QPolygonF{{50, 8}, {96, 90}, {4, 90}}, 10);
    return tri.subtracted(rect(44.5, 34, 11, 32, 5.5)).subtracted(circle({50, 77}, 6));
}

QPainterPath lyrics()
{
    QPainterPath bubble = rect(6, 10, 88, 64, 16);
    bubble = bubble.united(roundedPolygon(QPolygonF{{22, 66}, {44, 70}, {16, 92}}, 3));
    // The lines lie at y 24, 38 and 52; the last is 36 long instead of 60, like the end of a
    // paragraph.
    for (int i = 0; i < 3; ++i)
        bubble = bubble.subtracted(rect(20, 24 + i * 14, i == 2 ? 36 : 60, 7, 3.5));
    return bubble;
}

QPainterPath fullScreen()
{
    QPainterPath a;
    a.moveTo(56, 44);
    a.lineTo(80, 20);
    QPainterPath result = strokeOf(a, 10);
    result = result.united(roundedPolygon(QPolygonF{{92, 8}, {92, 44}, {56, 8}}, 3));
    // Half a turn about (50, 50) sends the corner (92, 8) to (8, 92), so the second arrow points
    // the opposite way.
    QTransform rot;
    rot.translate(50, 50);
    rot.rotate(180);
    rot.translate(-50, -50);
    return result.united(rot.map(result));
}

QPainterPath clearMark()
{
    // The second moveTo starts a separate line in the same path. strokeOf merges the two where
    // they cross, so the whole cross is cut from the disc.
    QPainterPath x;
    x.moveTo(34, 34);
    x.lineTo(66, 66);
    x.moveTo(66, 34);
    x.lineTo(34, 66);
    return circle({50, 50}, 46).subtracted(strokeOf(x, 11));
}

QPainterPath info()
{
    return circle({50, 50}, 46).subtracted(circle({50, 28}, 8)).subtracted(rect(42, 42, 16, 38, 5));
}

} // namespace

// The switch has no default, which lets a compiler warn about an enumerator without a case; a
// value outside the enum ends at the empty path below. Previous and ArrowDown call this function
// again and so follow changes to the glyphs they mirror.
QPainterPath glyphPath(Glyph glyph)
{
    switch (glyph) {
    case Glyph::Play:
        return triangle({26, 12}, {26, 88}, {88, 50}, 9);
    case Glyph::Pause:
        return rect(22, 14, 20, 72, 5).united(rect(58, 14, 20, 72, 5));
    case Glyph::Stop:
        return rect(16, 16, 68, 68, 10);
    case Glyph::Next:
        return triangle({6, 20}, {6, 80}, {44, 50}, 6)
            .united(triangle({42, 20}, {42, 80}, {80, 50}, 6))
            .united(rect(80, 20, 12, 60, 4));
    case Glyph::Previous:
        return mirrored(glyphPath(Glyph::Next));
    case Glyph::Speaker:
        return speakerBody(14);
    case Glyph::SpeakerWaves: {
        // The waves are centred on the middle of the speaker's front edge and spread 48 degrees up
        // and down. The widest reaches x 95.75, half its stroke included, and stays on the grid.
        QPainterPath result = speakerBody(0);
        for (qreal r : {16.0, 29.0, 42.0})
            result = result.united(strokeOf(arc({50, 50}, r, -48, 96), 7.5));
        return result;
    }
    case Glyph::SpeakerMuted: {
        QPainterPath x;
        x.moveTo(64, 36);
        x.lineTo(90, 64);
        x.moveTo(90, 36);
        x.lineTo(64, 64);
        return speakerBody(0).united(strokeOf(x, 9));
    }
    case Glyph::Shuffle:
        return shuffle();
    case Glyph::ShuffleOff:
        return slashed(shuffle());
    case Glyph::Repeat:
        return repeatLoop();
    case Glyph::RepeatOne:
        return repeatLoop().united(digitOne(QRectF(37, 33, 24, 34)));
    case Glyph::RepeatOff:
        return slashed(repeatLoop());
    case Glyph::Star:
        return starPath({50, 53}, 48, 21);
    case Glyph::StarOutline: {
        const QPainterPath outer = starPath({50, 53}, 48, 21);
        // Cutting out a smaller star leaves a band along the edge and an open middle. The inner
        // centre lies half a unit lower.
        return outer.subtracted(starPath({50, 53.5}, 33, 13));
    }
    case Glyph::Info:
        return info();
    case Glyph::FullScreen:
        return fullScreen();
    case Glyph::Lyrics:
        return lyrics();
    case Glyph::Clear:
        return clearMark();
    case Glyph::Note:
        return note();
    case Glyph::Notes:
        return notes();
    case Glyph::Vinyl:
        return vinyl();
    case Glyph::Broadcast:
        return broadcast();
    case Glyph::Podcast:
        return podcast();
    case Glyph::CoverFlow:
        return coverFlow();
    case Glyph::Gear:
        return gear();
    case Glyph::Book:
        return book();
    case Glyph::Bag:
        return bag();
    case Glyph::Atom:
        return atom();
    case Glyph::Film:
        return film();
    case Glyph::Camera:
        return camera();
    case Glyph::Download:
        return download();
    case Glyph::Cap:
        return gradCap();
    case Glyph::Bell:
        return bell();
    case Glyph::NoteList:
        return noteList();
    case Glyph::LockClosed:
        return lock(false);
    case Glyph::LockOpen:
        return lock(true);
    case Glyph::Warning:
        return warning();
    case Glyph::ArrowUp:
        return triangle({18, 70}, {82, 70}, {50, 28}, 6);
    case Glyph::ArrowDown:
        return flipped(glyphPath(Glyph::ArrowUp));
    case Glyph::Chevrons: {
        // The base lies at y 42 and that of the flipped copy at 58, which keeps 16 units between
        // the two.
        const QPainterPath up = triangle({14, 42}, {86, 42}, {50, 6}, 5);
        return up.united(flipped(up));
    }
    case Glyph::Dot:
        return circle({50, 50}, 22);
    case Glyph::Keyboard:
        return keyboard();
    }
    return {};
}

} // namespace imagegen
