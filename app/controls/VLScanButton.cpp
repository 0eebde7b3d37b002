/*
 * Turns holding the left button into two posts on the notification centre, one at the press and
 * one at the release, both carrying the label derived from the tag. The tracking flag pairs them,
 * so a stop is posted only after a start. Painting follows QAbstractButton's down state, which the
 * base handlers update first.
 */
#include "VLScanButton.h"

#include "VLSkinPainter.h"
#include "notifications/VLNotificationCenter.h"

#include <QMouseEvent>
#include <QPainter>

VLScanButton::VLScanButton(VLNotificationCenter& center, int tag, QString image,
                           QString alternateImage, QWidget* parent)
    : QAbstractButton(parent), mCenter(center), mTag(tag), mImage(std::move(image)),
      mAlternateImage(std::move(alternateImage))
{
    setFocusPolicy(Qt::NoFocus);
}

QString VLScanButton::label() const
{
    return mTag == 0 ? QStringLiteral("back") : QStringLiteral("next");
}

void VLScanButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool pressed = isDown() && !mAlternateImage.isEmpty();
    VLSkinPainter::drawCentered(painter, rect(), pressed ? mAlternateImage : mImage);
    // With no alternate image, drawing the same image again additively at a quarter strength
    // brightens it as the pressed look.
    if (isDown() && mAlternateImage.isEmpty()) {
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
        painter.setOpacity(0.25);
        VLSkinPainter::drawCentered(painter, rect(), mImage);
    }
}

void VLScanButton::mousePressEvent(QMouseEvent* event)
{
    QAbstractButton::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || mTracking)
        return;
    mTracking = true;
    mCenter.post(QStringLiteral("startScanTimer"), label());
}

void VLScanButton::mouseReleaseEvent(QMouseEvent* event)
{
    // For a release over the button the base class emits clicked here, before the stop is posted.
    QAbstractButton::mouseReleaseEvent(event);
    // The mouse position is not tested, so a scan also ends when the button is released elsewhere.
    if (event->button() != Qt::LeftButton || !mTracking)
        return;
    mTracking = false;
    mCenter.post(QStringLiteral("stopScanTimer"), label());
}
