/*
 * Moves the top-level window by the difference between successive global mouse positions, from a
 * left press until its release.
 */
#include "VLDraggableImageView.h"

#include <QMouseEvent>

VLDraggableImageView::VLDraggableImageView(QWidget* parent) : QLabel(parent) {}

void VLDraggableImageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    mDragging = true;
    mLast = event->globalPosition().toPoint();
}

void VLDraggableImageView::mouseMoveEvent(QMouseEvent* event)
{
    if (!mDragging)
        return;
    const QPoint global = event->globalPosition().toPoint();
    QWidget* target = window();
    // Global positions stay valid while the window moves: from x 100 to 112 the window shifts by
    // 12, and the next step counts from 112.
    target->move(target->pos() + global - mLast);
    mLast = global;
}

void VLDraggableImageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mDragging = false;
    QLabel::mouseReleaseEvent(event);
}
