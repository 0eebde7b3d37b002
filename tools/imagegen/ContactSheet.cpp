/*
 * Draws a set of pictures on one sheet twice over, in a mid-grey panel and a near-black one, so
 * the same pictures can be compared on both. A panel holds a grid of labelled cells for the
 * entries passed in, and below it a strip where pictures are put together into controls. The strip
 * looks its parts up by name in imageTable(), not in the entries passed in, so it shows the same
 * controls whatever the caller selects.
 */
#include "ContactSheet.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace imagegen
{

namespace
{

// Eight columns of 150 make the sheet 1200 wide. Pictures are fitted to kFrame, which leaves 11
// pixels on either side in a cell.
const int kColumns = 8;
const int kCell = 150;
const int kFrame = 128;
const int kLabel = 30;

// Picks the zoom from the longer side so that the result stays within 128 pixels: 16 times 4 is
// 64, 32 times 3 is 96 and 64 times 2 is 128. Zero is a marker for "reduce", not a factor, so
// callers must test for it before multiplying.
int magnification(const ImageEntry& entry)
{
    const int longest = std::max(entry.width, entry.height);
    if (longest > kFrame)
        return 0; // shown reduced
    if (longest <= 16)
        return 4;
    if (longest <= 32)
        return 3;
    if (longest <= 64)
        return 2;
    return 1;
}

void drawCell(QPainter& p, const ImageEntry& entry, const QRect& cell, const QColor& text)
{
    // Small pictures are magnified pixel for pixel, so the sheet shows what a screen shows;
    // the actual size sits in the cell's corner.
    const int zoom = magnification(entry);
    const QImage actual = renderImage(entry, 1);
    QImage image = actual;
    if (zoom == 0)
        image = actual.scaled(kFrame, kFrame, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    else if (zoom > 1)
        image = actual.scaled(actual.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // At zoom 1 the main picture already has its actual size, and a reduced one is too large for
    // the corner, so the copy is drawn for magnified pictures alone.
    if (zoom > 1)
        p.drawImage(cell.topLeft() + QPoint(2, 2), actual);
    const QRect frame(cell.left() + (kCell - kFrame) / 2, cell.top() + 6, kFrame, kFrame);
    p.setPen(QPen(QColor(128, 128, 128, 90), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    const QPoint at(frame.center().x() - image.width() / 2,
                    frame.center().y() - image.height() / 2);
    // The outline starts a pixel further left and up and is drawn before the picture, so it frames
    // the picture and shows the extent of one with transparent edges.
    p.drawRect(QRect(at, image.size()).adjusted(-1, -1, 0, 0));
    p.drawImage(at, image);
    p.setPen(text);
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    const QString size = QStringLiteral("%1x%2%3")
                             .arg(entry.width)
                             .arg(entry.height)
                             .arg(zoom > 1 ? QStringLiteral("  (x%1)").arg(zoom) : QString());
    // Both captions are placed from the frame, not from the picture, so they line up along a row
    // whatever the picture sizes.
    p.drawText(QRect(cell.left(), frame.bottom() + 2, kCell, 14), Qt::AlignHCenter, entry.name);
    p.drawText(QRect(cell.left(), frame.bottom() + 15, kCell, 14), Qt::AlignHCenter, size);
}

// Searches the table from the start on each call and renders the first match. An unknown name
// gives a null image, which Qt draws as nothing, so a renamed picture leaves a gap in a control.
QImage picture(const char* name)
{
    for (const ImageEntry& entry : imageTable())
        if (entry.name == QLatin1String(name))
            return renderImage(entry, 1);
    return {};
}

// A three-part bar: left cap, middle stretched, right cap, across width at (x, y).
void drawBar(QPainter& p, int x, int y, int width, const char* left, const char* middle,
             const char* right)
{
    const QImage l = picture(left);
    const QImage m = picture(middle);
    const QImage r = picture(right);
    p.drawImage(QPoint(x, y), l);
    // The middle fills what the caps leave: caps of 4 pixels in a width of 100 would leave 92. The
    // width must exceed both caps together.
    p.drawImage(QRect(x + l.width(), y, width - l.width() - r.width(), m.height()), m);
    p.drawImage(QPoint(x + width - r.width(), y), r);
}

// Draws joined buttons, 30 pixels apiece, with the one at index selected lit; -1 lights none.
// Three buttons at x 8 end at 98, so the next group at 110 stands clear.
void drawSegmented(QPainter& p, int x, int y, const std::vector<const char*>& images, int selected)
{
    const int segment = 30;
    const int count = int(images.size());
    for (int i = 0; i < count; ++i) {
        const bool on = i == selected;
        const int left = x + i * segment;
        const QImage fill = picture(on ? "segControlFillOn.png" : "segControlFill.png");
        const QImage lcap = picture(on ? "segControlLeftCapOn.png" : "segControlLeftCap.png");
        const QImage rcap = picture(on ? "segControlRightCapOn.png" : "segControlRightCap.png");
        // The span from..to starts as the whole segment and shrinks by a cap at the outer ends. A
        // single button would get both caps.
        int from = left;
        int to = left + segment;
        if (i == 0) {
            p.drawImage(QPoint(left, y), lcap);
            from += lcap.width();
        }
        if (i == count - 1) {
            p.drawImage(QPoint(to - rcap.width(), y), rcap);
            to -= rcap.width();
        }
        p.drawImage(QRect(from, y, to - from, fill.height()), fill);
        // Drawn after the fill, which would otherwise cover the dividing line. The first segment
        // needs none at its left.
        if (i > 0)
            p.fillRect(QRect(left, y + 1, 1, fill.height() - 3), QColor(0x0c, 0x0c, 0x0c));
        const QImage image = picture(images[i]);
        p.drawImage(QPoint(left + (segment - image.width()) / 2, y + (24 - image.height()) / 2),
                    image);
    }
}

void drawLevel(QPainter& p, int x, int y, int width, int count, int value, const char* on,
               const char* off, int height)
{
    // A fractional slot spreads the items evenly even when the width does not divide by the count.
    // The first value items are lit: 7 of 10 in 120 pixels lights x + 0 up to x + 84.
    const qreal slot = qreal(width) / count;
    for (int i = 0; i < count; ++i)
        p.drawImage(QRectF(x + i * slot, y, slot, height), picture(i < value ? on : off));
}

// The pictures put together as the controls use them, at their actual size.
QImage assembled(const QColor& background)
{
    // The canvas is 600 by 150 and is doubled at the end to 1200 by 300, which fills the sheet's
    // width and the height contactSheet sets aside as extra. Change those sizes together.
    QImage canvas(kColumns * kCell / 2, 150, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(background);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    drawSegmented(p, 8, 8, {"buttonPreviousTrack.png", "buttonPause.png", "buttonNextTrack.png"},
                  -1);
    drawSegmented(p, 110, 8, {"buttonShuffleOn.png", "buttonRepeatOne.png", "buttonInfo.png"}, 1);
    drawSegmented(p, 212, 8,
                  {"buttonPreviousTrackHighlighted.png", "buttonPlay.png", "buttonNextTrack.png"},
                  -1);
    drawSegmented(p, 314, 8, {"buttonShuffleOff.png", "buttonRepeatOff.png"}, -1);
    p.drawImage(QPoint(8, 44), picture("maxVolumeIcon.png"));
    drawBar(p, 30, 49, 100, "volumeBarLeftCap.png", "volumeBarMiddle.png", "volumeBarRightCap.png");
    p.drawImage(QPoint(86, 45), picture("volumeKnob.png"));
    drawBar(p, 150, 48, 100, "deskControllerSliderLeftCap.png", "deskControllerSliderMiddle.png",
            "deskControllerSliderRightCap.png");
    p.drawImage(QPoint(176, 45), picture("volumeKnobHighlighted.png"));
    p.fillRect(QRect(8, 70, 240, 34), QColor(0x1d, 0x1d, 0x1d));
    p.drawImage(QRect(8, 70, 150, 34), picture("gradientFillOn.png"));
    drawLevel(p, 270, 44, 120, 10, 7, "volumeItemOn.png", "volumeItemOff.png", 12);
    drawLevel(p, 270, 64, 60, 5, 3, "starOn.png", "starOff.png", 12);
    drawLevel(p, 340, 64, 65, 5, 4, "greyStar.png", "greyDot.png", 11);
    // A vertical scroll bar: slot, knob, arrows at the bottom.
    const int sx = 420;
    // The slot is drawn first, from 8 to 104, and the knob over it from 30, so the order of these
    // calls matters. The arrows follow below at 104 and 120.
    p.drawImage(QPoint(sx, 8), picture("trackTopCap.png"));
    p.drawImage(QRect(sx, 16, 15, 80), picture("trackFill.png"));
    p.drawImage(QPoint(sx, 96), picture("trackBottomCap.png"));
    p.drawImage(QPoint(sx, 30), picture("scrollerTopCap.png"));
    p.drawImage(QRect(sx, 38, 15, 24), picture("scrollerFill.png"));
    p.drawImage(QPoint(sx, 62), picture("scrollerBottomCap.png"));
    p.drawImage(QPoint(sx, 104), picture("topArrow.png"));
    p.drawImage(QPoint(sx, 120), picture("bottomArrowOn.png"));
    // The status item in a light menu bar, normal and pressed.
    p.fillRect(QRect(460, 8, 80, 22), QColor(0xe8, 0xe8, 0xe8));
    p.drawImage(QPoint(464, 11), picture("statusBarItem.png"));
    p.fillRect(QRect(490, 8, 26, 22), QColor(0x3a, 0x7b, 0xd8));
    p.drawImage(QPoint(494, 11), picture("statusBarItemAlternate.png"));
    // The Dock icon with artwork: the art in its window, the gloss over it.
    QImage dock = picture("NSApplicationIcon");
    {
        // This painter lives in its own block so that it is finished with the icon before the icon
        // is drawn on the canvas.
        QPainter d(&dock);
        d.setRenderHint(QPainter::SmoothPixmapTransform);
        // The y is counted from the bottom of a 128 pixel icon: 9 pixels of margin and 96 of art
        // give 23.
        d.drawImage(QRect(17, 128 - 9 - 96, 96, 96), picture("urltrack.png"));
        d.drawImage(0, 0, picture("iconGloss.png"));
    }
    p.drawImage(QRect(460, 40, 100, 100), dock);
    p.end();
    // Doubling without smoothing turns a pixel into a 2 by 2 block, so the pictures stay sharp.
    return canvas.scaled(canvas.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

QImage contactSheet(const std::vector<ImageEntry>& specs)
{
    // Rounds up, so 17 entries take 3 rows and an empty list takes none.
    const int rows = int(specs.size() + kColumns - 1) / kColumns;
    // Rows are 160 apart, with 5 pixels above and 5 below the grid: 3 rows make 490, and with the
    // strip the whole sheet is 2 * 790 = 1580 high.
    const int panelHeight = rows * (kCell + kLabel - 20) + 10;
    const int extra = 300;
    // A new QImage has undefined pixels; the two background fills below cover the sheet
    // completely.
    QImage sheet(kColumns * kCell, 2 * (panelHeight + extra), QImage::Format_ARGB32_Premultiplied);
    struct Panel {
        QColor background;
        QColor text;
    };
    const Panel panels[] = {{QColor(0x80, 0x80, 0x80), QColor(0x10, 0x10, 0x10)},
                            {QColor(0x1c, 0x1c, 0x1e), QColor(0xe0, 0xe0, 0xe0)}};
    QPainter p(&sheet);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    for (int panel = 0; panel < 2; ++panel) {
        const int top = panel * (panelHeight + extra);
        // The fill comes first, since the strip and the cells are painted over it. The strip gets
        // the same background colour, so it blends into its panel.
        p.fillRect(QRect(0, top, sheet.width(), panelHeight + extra), panels[panel].background);
        p.drawImage(0, top + panelHeight, assembled(panels[panel].background));
        for (size_t i = 0; i < specs.size(); ++i) {
            const int col = int(i) % kColumns;
            const int row = int(i) / kColumns;
            drawCell(p, specs[i],
                     QRect(col * kCell, top + 5 + row * (kCell + kLabel - 20), kCell, kCell),
                     panels[panel].text);
        }
    }
    return sheet;
}

} // namespace imagegen
