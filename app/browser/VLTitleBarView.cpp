/*
 * Paints the frameless window's title bar and lets the user drag the window by it. A left press
 * first offers the move to the platform through startSystemMove; if that is refused, the press
 * stores the cursor's offset from the window corner, and the move events use it until a release
 * ends the drag. The close button is a child widget that paints itself and handles its own
 * presses.
 */
#include "VLTitleBarView.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace
{

// The close button: a small dark circle that shows its cross when the mouse is over it.
class VLCloseButton : public QAbstractButton
{
public:
    explicit VLCloseButton(QWidget* parent) : QAbstractButton(parent)
    {
        // A click on the button leaves the keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
        // Makes Qt repaint the button when the mouse enters or leaves; paintEvent reads the hover
        // state, so without it the cross could appear late.
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset leaves room for the outline: a 14 by 14 button gets an 11 by 11 circle.
        const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        const bool hot = underMouse() || isDown();
        QRadialGradient fill(r.center() - QPointF(0, 2), r.width() * 0.7);
        fill.setColorAt(0, hot ? QColor(255, 110, 96) : QColor(120, 120, 126));
        fill.setColorAt(1, hot ? QColor(196, 54, 44) : QColor(72, 72, 78));
        painter.setPen(QPen(QColor(0, 0, 0, 160), 1));
        painter.setBrush(fill);
        painter.drawEllipse(r);
        if (hot) {
            painter.setPen(QPen(QColor(90, 10, 6), 1.4, Qt::SolidLine, Qt::RoundCap));
            const QRectF c = r.adjusted(3.6, 3.6, -3.6, -3.6);
            painter.drawLine(c.topLeft(), c.bottomRight());
            painter.drawLine(c.topRight(), c.bottomLeft());
        }
    }
};

} // namespace

VLTitleBarView::VLTitleBarView(QWidget* parent) : VLAutoresizingView(parent)
{
    mClose = new VLCloseButton(this);
    // At 4 from the top, the 14 high button is centred in a bar of kHeight, 22.
    mClose->setGeometry(7, 4, 14, 14);
    mClose->setToolTip(tr("Close"));
}

void VLTitleBarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, QColor(58, 58, 62));
    fill.setColorAt(0.5, QColor(44, 44, 48));
    fill.setColorAt(1, QColor(34, 34, 37));
    painter.fillRect(rect(), fill);
    painter.setPen(QColor(255, 255, 255, 36));
    painter.drawLine(0, 0, width(), 0);
    painter.setPen(QColor(0, 0, 0));
    painter.drawLine(0, height() - 1, width(), height() - 1);
    const QString title = window()->windowTitle();
    if (!title.isEmpty()) {
        QFont bold = font();
        bold.setBold(true);
        bold.setPixelSize(12);
        painter.setFont(bold);
        // The dark copy goes down first, one pixel lower, so the light title drawn over it appears
        // to have a shadow.
        painter.setPen(QColor(0, 0, 0, 150));
        painter.drawText(rect().translated(0, 1), Qt::AlignCenter, title);
        painter.setPen(QColor(215, 215, 220));
        painter.drawText(rect(), Qt::AlignCenter, title);
    }
}

void VLTitleBarView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The window manager moves the window when it can; otherwise the title bar does.
    if (QWindow* handle = window()->windowHandle(); handle && handle->startSystemMove())
        return;
    mDragging = true;
    // The offset stays fixed for the drag. A press at (500, 210) with the window at (400, 200)
    // stores (100, 10); moving to (520, 230) then puts the window at (420, 220).
    mDragOffset = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
}

void VLTitleBarView::mouseMoveEvent(QMouseEvent* event)
{
    if (mDragging)
        window()->move(event->globalPosition().toPoint() - mDragOffset);
}

void VLTitleBarView::mouseReleaseEvent(QMouseEvent*)
{
    mDragging = false;
}
