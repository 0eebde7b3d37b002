#include "VLSplitView.h"

#include "VLImageFlowView.h"

#include <QPainter>
#include <QSplitterHandle>

namespace
{

// The divider: grey with a dark and a light edge line and a grip of four lines in the middle.
class VLSplitViewHandle : public QSplitterHandle
{
public:
    VLSplitViewHandle(Qt::Orientation orientation, QSplitter* parent)
        : QSplitterHandle(orientation, parent)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int x = 0;
        const int h = height();
        painter.fillRect(rect(), QColor::fromRgbF(0.135, 0.135, 0.135));
        painter.fillRect(QRect(x, 0, 1, h), QColor::fromRgbF(0.085, 0.085, 0.085));
        painter.fillRect(QRect(x + 1, 0, 1, h), QColor::fromRgbF(0.2, 0.2, 0.2));
        const int top = h / 2 - 15;
        painter.fillRect(QRect(x + 3, top, 1, 30), Qt::black);
        painter.fillRect(QRect(x + 4, top, 1, 30), QColor::fromRgbF(0.3, 0.3, 0.3));
        painter.fillRect(QRect(x + 6, top, 1, 30), Qt::black);
        painter.fillRect(QRect(x + 7, top, 1, 30), QColor::fromRgbF(0.3, 0.3, 0.3));
    }
};

} // namespace

VLSplitView::VLSplitView(QWidget* parent) : QSplitter(Qt::Horizontal, parent)
{
    setHandleWidth(dividerThickness());
    setChildrenCollapsible(true);
    setOpaqueResize(true);
}

QSplitterHandle* VLSplitView::createHandle()
{
    return new VLSplitViewHandle(orientation(), this);
}

void VLSplitView::awakeFromNib()
{
    hideList();
}

void VLSplitView::hideList()
{
    // A hidden pane takes its divider with it.
    if (count() > 1)
        widget(1)->hide();
    setSizes({width(), 0});
    mLastPosition = -1;
    mIsHidden = true;
}

int VLSplitView::minimumLeftWidth() const
{
    return imageFlowView ? int(1.25 * imageFlowView->selectedImageFrame().width()) : width() / 2;
}

void VLSplitView::toggleHidden()
{
    int p;
    if (mIsHidden) {
        p = int(mLastPosition);
        if (mLastPosition < 0) {
            // The narrowest pane the covers allow, but never less than half the window.
            p = qMin(qMax(minimumLeftWidth(), width() / 2), width() - 200);
            mLastPosition = p;
        }
        if (count() > 1)
            widget(1)->show();
        setSizes({p, qMax(0, width() - p - dividerThickness())});
    } else {
        mLastPosition = sizes().value(0);
        if (count() > 1)
            widget(1)->hide();
        setSizes({width(), 0});
    }
    mIsHidden = !mIsHidden;
}

int VLSplitView::splitterPosition() const
{
    return width() - sizes().value(0);
}

void VLSplitView::resizeEvent(QResizeEvent* event)
{
    QSplitter::resizeEvent(event);
    if (mIsHidden)
        setSizes({width(), 0});
}
