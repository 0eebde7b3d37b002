/*
 * Fills the whole widget with a vertical dark gradient, then draws a black line along the top and
 * a faint light one beneath it.
 */
#include "VLNowPlayingBox.h"

#include <QPainter>

VLNowPlayingBox::VLNowPlayingBox(QWidget* parent) : VLAutoresizingView(parent)
{
    // Qt skips erasing, so the gradient must cover the full rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void VLNowPlayingBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, QColor(52, 52, 56));
    fill.setColorAt(0.5, QColor(38, 38, 41));
    fill.setColorAt(1, QColor(27, 27, 29));
    painter.fillRect(rect(), fill);
    painter.setPen(QColor(0, 0, 0));
    painter.drawLine(0, 0, width(), 0);
    painter.setPen(QColor(255, 255, 255, 30));
    painter.drawLine(0, 1, width(), 1);
}
