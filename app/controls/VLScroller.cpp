/*
 * Replaces QScrollBar's drawing and mouse handling with a skinned layout, leaving range, steps,
 * auto-repeat and signals to the base class. slotRect and knobRect turn the range into pixels, and
 * painting, hit testing and dragging all use them, so the areas drawn and clicked agree. A press
 * records the part hit, moves act only on the knob, and the release stops the repeat and clears
 * the part.
 */
#include "VLScroller.h"

#include "VLSkinPainter.h"
#include "images/VLImages.h"

#include <QMouseEvent>
#include <QPainter>

VLScroller::VLScroller(QWidget* parent) : QScrollBar(Qt::Vertical, parent)
{
    setFixedWidth(kWidth);
    // Without the opaque flag Qt paints what lies behind the bar, which shows through transparent
    // parts of the images.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

QRect VLScroller::slotRect() const
{
    return QRect(0, kArrowHeight, width(), qMax(0, height() - 2 * kArrowHeight));
}

// The knob's share of the slot is the page's share of range plus page. At height 200 the slot is
// 168; with range 300 and page 100 the knob is 168 * 100 / 400 = 42 long, which leaves 126 of
// travel. Position 150 above the minimum then puts it at 16 + 63 = 79.
QRect VLScroller::knobRect() const
{
    const QRect slot = slotRect();
    const int range = maximum() - minimum();
    // With nothing to scroll the knob fills the slot, which also avoids dividing by zero below.
    if (range <= 0)
        return slot;
    const int page = qMax(1, pageStep());
    // In a slot shorter than the minimum knob the lower bound drops to the slot's height, so it
    // never exceeds the upper one.
    const int length = qBound(qMin(kMinimumKnob, slot.height()),
                              slot.height() * page / (range + page), slot.height());
    const int travel = slot.height() - length;
    // The product is taken in 64 bits because a long range times the travel can overflow an int.
    const int y = slot.y() + int(qint64(travel) * (sliderPosition() - minimum()) / range);
    return QRect(0, y, width(), length);
}

void VLScroller::drawVertical(QPainter& painter, const QRect& rect, const QString& top,
                              const QString& fill, const QString& bottom) const
{
    const QPixmap topImage = VLImages::pixmapNamed(top);
    const QPixmap bottomImage = VLImages::pixmapNamed(bottom);
    // Each cap keeps its logical height but takes at most half the rectangle, so the caps cannot
    // overlap: in 10 pixels, two caps of 8 become 5 each and the fill gets 0.
    const int topHeight =
        qMin(rect.height() / 2, int(topImage.height() / topImage.devicePixelRatio()));
    const int bottomHeight =
        qMin(rect.height() / 2, int(bottomImage.height() / bottomImage.devicePixelRatio()));
    painter.drawPixmap(QRect(rect.x(), rect.y(), rect.width(), topHeight), topImage);
    painter.drawPixmap(QRect(rect.x(), rect.y() + topHeight, rect.width(),
                             qMax(0, rect.height() - topHeight - bottomHeight)),
                       VLImages::pixmapNamed(fill));
    painter.drawPixmap(
        QRect(rect.x(), rect.bottom() - bottomHeight + 1, rect.width(), bottomHeight), bottomImage);
}

void VLScroller::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect up(0, 0, width(), kArrowHeight);
    const QRect down(0, height() - kArrowHeight, width(), kArrowHeight);
    VLSkinPainter::drawCentered(painter, up, mPressed == Part::ArrowUp ? arrowUpOn : arrowUp);
    VLSkinPainter::drawCentered(painter, down,
                                mPressed == Part::ArrowDown ? arrowDownOn : arrowDown);
    drawVertical(painter, slotRect(), mHovered ? slotTopOn : slotTop, slotFill,
                 mHovered ? slotBottomOn : slotBottom);
    if (maximum() > minimum() && isEnabled())
        drawVertical(painter, knobRect(), knobTop, knobFill, knobBottom);
}

void VLScroller::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const int y = int(event->position().y());
    const QRect knob = knobRect();
    if (y < kArrowHeight) {
        mPressed = Part::ArrowUp;
        // Setting the repeat action only starts the timer; triggerAction makes the first step at
        // once.
        setRepeatAction(SliderSingleStepSub);
        triggerAction(SliderSingleStepSub);
    } else if (y >= height() - kArrowHeight) {
        mPressed = Part::ArrowDown;
        setRepeatAction(SliderSingleStepAdd);
        triggerAction(SliderSingleStepAdd);
    } else if (knob.contains(0, y)) {
        mPressed = Part::Knob;
        // Remembering where the knob was grabbed stops it from jumping: a press at 90 on a knob at
        // 79 stores 11.
        mGrabOffset = y - knob.y();
        setSliderDown(true);
    } else {
        mPressed = Part::Slot;
        const SliderAction page = y < knob.y() ? SliderPageStepSub : SliderPageStepAdd;
        setRepeatAction(page);
        triggerAction(page);
    }
    update();
}

void VLScroller::mouseMoveEvent(QMouseEvent* event)
{
    if (mPressed != Part::Knob)
        return;
    const QRect slot = slotRect();
    const int travel = slot.height() - knobRect().height();
    if (travel <= 0)
        return;
    // This inverts knobRect: with that grab, slot top 16, travel 126 and range 300, the mouse at
    // 90 gives 90 - 11 - 16 = 63 and position 150.
    const int top = int(event->position().y()) - mGrabOffset - slot.y();
    const int range = maximum() - minimum();
    // Clamping to the travel holds the knob at an end when the mouse goes past it.
    setSliderPosition(minimum() + int(qint64(qBound(0, top, travel)) * range / travel));
}

void VLScroller::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setRepeatAction(SliderNoAction);
    // Only a knob press set the slider down, so only that press is undone here.
    if (mPressed == Part::Knob)
        setSliderDown(false);
    mPressed = Part::None;
    update();
}

void VLScroller::enterEvent(QEnterEvent*)
{
    mHovered = true;
    update();
}

void VLScroller::leaveEvent(QEvent*)
{
    mHovered = false;
    update();
}
