/*
 * Moves or stretches children by the difference between the view's present size and the size
 * stored with each of them, then stores the new size, which makes a repeated layout harmless.
 */
#include "VLAutoresizingView.h"

#include <QResizeEvent>

VLAutoresizingView::VLAutoresizingView(QWidget* parent) : QWidget(parent) {}

void VLAutoresizingView::setAutoresizingMask(QWidget* child, unsigned mask)
{
    // The present size becomes the child's baseline, so the child must already be placed for it.
    mEntries[child] = Entry{mask, size()};
}

void VLAutoresizingView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void VLAutoresizingView::layoutSubviews()
{
    for (QObject* object : children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child)
            continue;
        auto found = mEntries.find(child);
        if (found != mEntries.end() && found->second.laidOutFor != size()) {
            Entry& entry = found->second;
            const int dw = width() - entry.laidOutFor.width();
            const int dh = height() - entry.laidOutFor.height();
            entry.laidOutFor = size();
            QRect frame = child->geometry();
            // A moving margin wins over a flexible size. Example: when the width goes from 400 to
            // 500, a MinXMargin child at x 300 moves to 400, while a WidthSizable child 200 wide
            // becomes 300.
            if (entry.mask & MinXMargin)
                frame.translate(dw, 0);
            else if (entry.mask & WidthSizable)
                frame.setWidth(frame.width() + dw);
            if (entry.mask & MinYMargin)
                frame.translate(0, dh);
            else if (entry.mask & HeightSizable)
                frame.setHeight(frame.height() + dh);
            child->setGeometry(frame);
        }
        // Done directly because a hidden child gets its resize event only when shown.
        if (auto* container = qobject_cast<VLAutoresizingView*>(child))
            container->layoutSubviews();
    }
}
