#pragma once

#include <QPainterPath>

namespace imagegen
{

// The symbols the program's pictures are made of. Every glyph is a filled path inside the
// box (0, 0, 100, 100); painters scale it to their own box.
enum class Glyph {
    Play,
    Pause,
    Stop,
    Next,
    Previous,
    Speaker,
    SpeakerWaves,
    SpeakerMuted,
    Shuffle,
    ShuffleOff,
    Repeat,
    RepeatOne,
    RepeatOff,
    Star,
    StarOutline,
    Info,
    FullScreen,
    Lyrics,
    Clear,
    Note,
    Notes,
    Vinyl,
    Broadcast,
    Podcast,
    CoverFlow,
    Gear,
    Book,
    Bag,
    Atom,
    Film,
    Camera,
    Download,
    Cap,
    Bell,
    NoteList,
    LockClosed,
    LockOpen,
    Warning,
    ArrowUp,
    ArrowDown,
    Chevrons,
    Dot,
    Keyboard,
};

QPainterPath glyphPath(Glyph glyph);

// Path helpers shared by the painters.
QPainterPath strokeOf(const QPainterPath& path, qreal width, Qt::PenCapStyle cap = Qt::RoundCap,
                      Qt::PenJoinStyle join = Qt::RoundJoin);
QPainterPath roundedPolygon(const QPolygonF& polygon, qreal radius);
QPainterPath starPath(QPointF centre, qreal outer, qreal inner, int points = 5);
QPainterPath digitOne(QRectF box);

} // namespace imagegen
