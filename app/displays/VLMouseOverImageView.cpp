/*
 * Posts a notification on a left-button release and hands every release on to QLabel; the center
 * is held by reference and must outlive the view.
 */
#include "VLMouseOverImageView.h"

#include "notifications/VLNotificationCenter.h"

#include <QMouseEvent>

VLMouseOverImageView::VLMouseOverImageView(VLNotificationCenter& center, QWidget* parent)
    : QLabel(parent), mCenter(center)
{
    setCursor(Qt::PointingHandCursor);
}

void VLMouseOverImageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mCenter.post(QStringLiteral("HotKey"), QStringLiteral("Vellicor"));
    QLabel::mouseReleaseEvent(event);
}
