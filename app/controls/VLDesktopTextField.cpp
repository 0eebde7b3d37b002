#include "VLDesktopTextField.h"

#include <QPainter>

VLDesktopTextField::VLDesktopTextField(int tag, QWidget* parent) : QWidget(parent), mTag(tag)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont bold = font();
    bold.setBold(true);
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
    update();
}

void VLDesktopTextField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    const Qt::Alignment align = Qt::AlignVCenter | (mLeftAligned ? Qt::AlignLeft : Qt::AlignRight);
    const QRect box = rect().adjusted(4, 0, -4, 0);
    const QString text = fontMetrics().elidedText(mText, Qt::ElideRight, box.width());
    // A soft shadow under the text, then the text itself.
    for (int blur = 3; blur >= 1; --blur) {
        painter.setPen(QColor(0, 0, 0, 50));
        painter.drawText(box.translated(2, 2 + blur - 2), align, text);
    }
    painter.setPen(Qt::black);
    painter.drawText(box.translated(0, 1), align, text);
    painter.setPen(Qt::white);
    painter.drawText(box, align, text);
}
