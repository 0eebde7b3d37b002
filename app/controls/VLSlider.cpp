/*
 * Converts between slider values and pixels so that the mouse and the wheel can drive a painted
 * knob. Painting goes from value to x through positionOf, pressing and dragging from x to value
 * through valueAt; both use the same travel, the width less one knob. The slider-down flag set on
 * press and cleared on release picks the knob image and decides whether mouse moves count.
 */
#include "VLSlider.h"

#include "VLSkinPainter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

VLSlider::VLSlider(QWidget* parent) : VLSlider(Skin(), parent) {}

VLSlider::VLSlider(const Skin& skin, QWidget* parent) : QSlider(Qt::Horizontal, parent), mSkin(skin)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

double VLSlider::positionOf(int value) const
{
    // At least 1, so that a range with equal ends does not divide by zero.
    const double span = qMax(1, maximum() - minimum());
    const double usable = qMax(0, width() - knobThickness());
    return knobThickness() / 2.0 + usable * (value - minimum()) / span;
}

int VLSlider::valueAt(double x) const
{
    const double usable = qMax(1, width() - knobThickness());
    // With width 80, knob 13 and range 0 to 100, x = 40 gives 33.5 / 67 = 0.5, so 50. An x within
    // half a knob of an end, or outside the widget, gives the limit.
    const double fraction = qBound(0.0, (x - knobThickness() / 2.0) / usable, 1.0);
    return minimum() + int(std::lround(fraction * (maximum() - minimum())));
}

void VLSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int barY = (height() - mSkin.barHeight) / 2;
    VLSkinPainter::drawThreePartBar(painter, QRect(0, barY, width(), mSkin.barHeight),
                                    mSkin.leftCap, mSkin.middle, mSkin.rightCap);
    const int size = mSkin.knobSize;
    const QRect knob(int(std::lround(positionOf(value()) - size / 2.0)), (height() - size) / 2,
                     size, size);
    VLSkinPainter::drawCentered(painter, knob, isSliderDown() ? mSkin.knobHighlighted : mSkin.knob);
}

void VLSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    // Comes before the position: QAbstractSlider emits sliderMoved only while the slider is down.
    setSliderDown(true);
    setSliderPosition(valueAt(event->position().x()));
    // setSliderPosition does nothing when the position is unchanged; this still reports the click
    // and, with tracking off, takes the position as the value.
    triggerAction(SliderMove);
    update();
}

void VLSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!isSliderDown())
        return;
    setSliderPosition(valueAt(event->position().x()));
}

void VLSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isSliderDown())
        return;
    setSliderDown(false);
    update();
}

void VLSlider::wheelEvent(QWheelEvent* event)
{
    // Integer division: a delta of 240 is two steps, 60 gives 0 and changes nothing.
    const int notches = event->angleDelta().y() / 120;
    if (notches == 0 || !isEnabled())
        return;
    setSliderPosition(value() + notches * qMax(1, singleStep()));
    // The slider is not down during a wheel turn, so the base class does not emit this itself.
    emit sliderMoved(value());
    event->accept();
}
