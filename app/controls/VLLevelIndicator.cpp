/*
 * Shows a value as a row of equal slots, each with a filled or an empty picture, and turns clicks
 * into whole values. The value is stored as given and is rounded and limited only when slots are
 * counted.
 */
#include "VLLevelIndicator.h"

#include "images/VLImages.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

// At least one slot is kept, because painting and clicking divide the width by the count.
VLLevelIndicator::VLLevelIndicator(QString filledImage, QString emptyImage, int slotCount,
                                   QWidget* parent)
    : QWidget(parent), mFilled(std::move(filledImage)), mEmpty(std::move(emptyImage)),
      mSlots(qMax(1, slotCount))
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void VLLevelIndicator::setValue(double value)
{
    if (value == mValue)
        return;
    mValue = value;
    update();
}

int VLLevelIndicator::filledSlots() const
{
    return qBound(0, int(std::lround(mValue)), mSlots);
}

void VLLevelIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap filled = VLImages::pixmapNamed(mFilled);
    const QPixmap empty = VLImages::pixmapNamed(mEmpty);
    const double slot = double(width()) / mSlots;
    const int n = filledSlots();
    for (int i = 0; i < mSlots; ++i) {
        const QPixmap& image = i < n ? filled : empty;
        if (image.isNull())
            continue;
        QSizeF size = QSizeF(image.size()) / image.devicePixelRatio();
        // Fits the picture inside its slot without distortion; the target then centres it both
        // ways.
        size.scale(QSizeF(slot, height()), Qt::KeepAspectRatio);
        const QRectF target(i * slot + (slot - size.width()) / 2, (height() - size.height()) / 2,
                            size.width(), size.height());
        painter.drawPixmap(target, image, QRectF(image.rect()));
    }
}

void VLLevelIndicator::mousePressEvent(QMouseEvent* event)
{
    if (!mEditable || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const double slot = double(width()) / mSlots;
    const double x = event->position().x();
    // The left third of the first slot means zero, which no slot could otherwise give. With 5
    // slots across 100 pixels, x 5 gives 0, x 10 gives 1 and x 45 gives 3.
    const int value = x < slot / 3 ? 0 : qBound(0, int(x / slot) + 1, mSlots);
    setValue(value);
    // Sent for every accepted click, even one that repeats the value; setValue itself sends
    // nothing.
    emit valueChanged(value);
}
