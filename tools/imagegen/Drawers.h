#pragma once

#include "Glyphs.h"

#include <QPainter>
#include <QSizeF>

namespace imagegen
{

// A drawing function paints one picture into a canvas of the given logical size; the painter
// is already antialiased and scaled for the device pixel ratio. glyph and variant select the
// member of a family.
using DrawFn = void (*)(QPainter& p, QSizeF size, Glyph glyph, int variant);

// Symbols: bezel, segmented-control buttons, desktop controller, small icons.
enum ButtonStyle { Normal = 0, Highlighted = 1, On = 2, OnHighlighted = 3 };
void drawBezelSymbol(QPainter& p, QSizeF size, Glyph glyph, int variant);
void drawBezelRating(QPainter& p, QSizeF size, Glyph glyph, int stars);
void drawButton(QPainter& p, QSizeF size, Glyph glyph, int style);
void drawDeskButton(QPainter& p, QSizeF size, Glyph glyph, int style);
void drawTitleBarButton(QPainter& p, QSizeF size, Glyph glyph, int hover);
void drawTitleBarPopup(QPainter& p, QSizeF size, Glyph glyph, int variant);
void drawListIcon(QPainter& p, QSizeF size, Glyph glyph, int variant);
void drawStatusItem(QPainter& p, QSizeF size, Glyph glyph, int alternate);
void drawPlaylistKind(QPainter& p, QSizeF size, Glyph glyph, int hue);
void drawTemplateIcon(QPainter& p, QSizeF size, Glyph glyph, int variant);
void drawWarningSign(QPainter& p, QSizeF size, Glyph glyph, int variant);

// Skinned control parts.
enum CapPart { LeftCap = 0, Fill = 1, RightCap = 2 };
enum ScrollerPart {
    KnobTop,
    KnobFill,
    KnobBottom,
    SlotTop,
    SlotFill,
    SlotBottom,
    SlotTopOn,
    SlotBottomOn
};
void drawSegmentPart(QPainter& p, QSizeF size, Glyph glyph, int partAndOn);
void drawVolumeBarPart(QPainter& p, QSizeF size, Glyph glyph, int part);
void drawDeskSliderPart(QPainter& p, QSizeF size, Glyph glyph, int part);
void drawKnob(QPainter& p, QSizeF size, Glyph glyph, int highlighted);
void drawProgressFill(QPainter& p, QSizeF size, Glyph glyph, int variant);
void drawScrollerPart(QPainter& p, QSizeF size, Glyph glyph, int part);
void drawScrollArrow(QPainter& p, QSizeF size, Glyph glyph, int pressed);
void drawVolumeItem(QPainter& p, QSizeF size, Glyph glyph, int on);
enum RatingMark { GoldStar = 0, EmptyStar = 1, GreyStar = 2, GreyDot = 3 };
void drawRatingMark(QPainter& p, QSizeF size, Glyph glyph, int mark);

// Artwork: placeholders, the program icon and its gloss, the jukebox alert icon.
enum PlaceholderKind {
    AlbumArt = 0,
    NothingPlaying = 1,
    StreamArt = 2,
    PodcastArt = 3,
    // The preferences' pane icons, in the placeholders' manner.
    UpdatesPane = 4,
    HotKeysPane = 5
};
void drawPlaceholder(QPainter& p, QSizeF size, Glyph glyph, int kind);
void drawAppIcon(QPainter& p, QSizeF size, Glyph glyph, int variant);
void drawIconGloss(QPainter& p, QSizeF size, Glyph glyph, int variant);
void drawJukeboxIcon(QPainter& p, QSizeF size, Glyph glyph, int variant);

} // namespace imagegen
