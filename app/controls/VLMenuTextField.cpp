/*
 * Draws one line of text twice on a see-through widget: a translucent dark pass one pixel lower,
 * then the light pass over it. The constructor turns the tag into the font's pixel size.
 */
#include "VLMenuTextField.h"

#include <QPainter>

VLMenuTextField::VLMenuTextField(int tag, QWidget* parent) : QWidget(parent), mTag(tag)
{
    setAttribute(Qt::WA_TranslucentBackground);
    QFont bold = font();
    bold.setBold(true);
    // A pixel size must be positive, so a tag of 0 gives 6.
    bold.setPixelSize(qMax(6, tag));
    setFont(bold);
}

void VLMenuTextField::setStringValue(const QString& text)
{
    mText = text;
    update();
}

void VLMenuTextField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    const QString text = fontMetrics().elidedText(mText, Qt::ElideRight, width() - 4);
    painter.setPen(QColor(0, 0, 0, 140));
    painter.drawText(rect().translated(0, 1), Qt::AlignCenter, text);
    painter.setPen(QColor(235, 235, 235));
    painter.drawText(rect(), Qt::AlignCenter, text);
}
