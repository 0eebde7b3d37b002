/*
 * Draws a rounded gradient panel and passes mouse crossings on to the window that holds it. The
 * controller is looked up at each event, so the view keeps no pointer to it.
 */
#include "VLControlPanelView.h"

#include "VLDeskController.h"

#include <QPainter>
#include <QPainterPath>

VLControlPanelView::VLControlPanelView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void VLControlPanelView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset centres the one-pixel outline on whole pixels, which keeps its straight
    // edges sharp.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, QColor(40, 40, 44, 225));
    fill.setColorAt(1, QColor(14, 14, 16, 235));
    painter.fillPath(path, fill);
    painter.setPen(QColor(255, 255, 255, 40));
    painter.drawPath(path);
}

VLDeskController* VLControlPanelView::panel() const
{
    // Null when the top-level window is of another class; the mouse handlers then do nothing more.
    return qobject_cast<VLDeskController*>(window());
}

void VLControlPanelView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (VLDeskController* controller = panel())
        controller->mouseEnteredPanel();
}

void VLControlPanelView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (VLDeskController* controller = panel())
        controller->mouseExitedPanel();
}
