/*
 * Draws an elided text over a blurred shadow that is kept as an image between paints. Setters only
 * store state and ask for a repaint; the paint handler decides whether the kept shadow still fits
 * and rebuilds it if not.
 */
#include "VLDesktopTextField.h"

#include <QPainter>
#include <algorithm>
#include <vector>

VLDesktopTextField::VLDesktopTextField(int tag, QWidget* parent) : QWidget(parent), mTag(tag)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Clicks pass through to whatever lies beneath the text.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont bold = font();
    bold.setBold(true);
    // The tag is a pixel size, held to at least 6.
    bold.setPixelSize(qMax(6, tag));
    setFont(bold);
}

void VLDesktopTextField::setStringValue(const QString& text)
{
    mText = text;
    update();
}

void VLDesktopTextField::setLeftAlign(bool leftAligned)
{
    mLeftAligned = leftAligned;
    // The alignment is not part of the test that decides on a new shadow, so the stored text is
    // cleared to force one. An empty text never matches, since painting returns early for it.
    mShadowText.clear();
    update();
}

void VLDesktopTextField::paintEvent(QPaintEvent*)
{
    const Qt::Alignment align = Qt::AlignVCenter | (mLeftAligned ? Qt::AlignLeft : Qt::AlignRight);
    const QRect box = rect().adjusted(4, 0, -4, 0);
    const QString text = fontMetrics().elidedText(mText, Qt::ElideRight, box.width());
    if (text.isEmpty())
        return;
    const qreal scale = devicePixelRatioF();
    // Compared after eliding and in device pixels, so a resize or a move to a screen of another
    // scale also rebuilds the shadow.
    if (mShadowText != text || mShadow.size() != size() * scale) {
        mShadowText = text;
        mShadow = textShadow(text, box, align, scale);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    // Drawn twice, black then white, each casting the shadow 2 points down and to the right.
    for (const QColor& colour : {QColor(Qt::black), QColor(Qt::white)}) {
        painter.drawImage(QPoint(2, 2), mShadow);
        painter.setPen(colour);
        painter.drawText(box, align, text);
    }
}

QImage VLDesktopTextField::textShadow(const QString& text, const QRect& box, Qt::Alignment align,
                                      qreal scale) const
{
    QImage shadow(size() * scale, QImage::Format_Alpha8);
    shadow.setDevicePixelRatio(scale);
    shadow.fill(0);
    {
        // The inner block ends this painter before the pixels are read and changed directly.
        QPainter painter(&shadow);
        painter.setFont(font());
        painter.setPen(Qt::black);
        painter.drawText(box, align, text);
    }
    // Three box passes of radius 1 each way come close to a Gaussian blur of radius 3 points.
    const int w = shadow.width();
    const int h = shadow.height();
    std::vector<uchar> line(size_t(qMax(w, h)));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            uchar* row = shadow.scanLine(y);
            // The row is overwritten in place, so the averages must read from a copy or they would
            // include pixels already blurred.
            std::copy(row, row + w, line.begin());
            // Edge pixels count themselves twice in place of the missing neighbour. Adding 1
            // before dividing by 3 rounds to nearest: 10, 10 and 12 give 33 / 3 = 11 instead of
            // 10. The largest sum, 766, still gives 255.
            for (int x = 0; x < w; ++x)
                row[x] = uchar((line[size_t(qMax(0, x - 1))] + line[size_t(x)] +
                                line[size_t(qMin(w - 1, x + 1))] + 1) /
                               3);
        }
        // The same pass down the columns, where `line` holds one column; it was sized for the
        // longer side to serve both.
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y)
                line[size_t(y)] = shadow.constScanLine(y)[x];
            for (int y = 0; y < h; ++y)
                shadow.scanLine(y)[x] = uchar((line[size_t(qMax(0, y - 1))] + line[size_t(y)] +
                                               line[size_t(qMin(h - 1, y + 1))] + 1) /
                                              3);
        }
    }
    // The alpha image paints in the painter's pen colour; keep it black by converting.
    QImage coloured(shadow.size(), QImage::Format_ARGB32_Premultiplied);
    coloured.setDevicePixelRatio(scale);
    for (int y = 0; y < h; ++y) {
        const uchar* alpha = shadow.constScanLine(y);
        auto* target = reinterpret_cast<QRgb*>(coloured.scanLine(y));
        // Black has zero colour channels at any alpha, so these values are already valid
        // premultiplied pixels.
        for (int x = 0; x < w; ++x)
            target[x] = qRgba(0, 0, 0, alpha[x]);
    }
    return coloured;
}
