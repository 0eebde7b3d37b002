/*
 * Paints a rounded panel with a vertical gradient and a faint outline, leaving the corners
 * transparent.
 */
#include "VLMouseOverView.h"

#include <QPainter>
#include <QPainterPath>

VLMouseOverView::VLMouseOverView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void VLMouseOverView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset centres the one-pixel outline on whole pixels, so the edge is not cut
    // off.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, QColor(46, 46, 50));
    fill.setColorAt(1, QColor(20, 20, 22));
    painter.fillPath(path, fill);
    painter.setPen(QColor(255, 255, 255, 36));
    painter.drawPath(path);
}
