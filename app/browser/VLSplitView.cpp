/*
 * Moves the boundary between two panes by setting the splitter's sizes, at once or in ten timed
 * steps. Both toggling and hiding set the hidden flag before the sizes settle, so the flag tells
 * where a slide is heading. The panes' minimum widths are lifted for a slide and restored by its
 * last step. A new slide or a direct hide first invalidates the running timer, so two slides never
 * compete for the sizes.
 */
#include "VLSplitView.h"

#include "VLImageFlowView.h"
#include "time/VLClock.h"
#include "time/VLTimer.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QSplitterHandle>

namespace
{

constexpr int kSlideSteps = 10;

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
        // The grip is 30 pixels tall and centred: a height of 400 puts its top at 185.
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
    setChildrenCollapsible(false);
    setOpaqueResize(true);
}

VLSplitView::~VLSplitView()
{
    // The timer's callback uses this object, so it must not fire once the view is gone.
    if (mSlide)
        mSlide->invalidate();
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
    if (mSlide)
        mSlide->invalidate();
    // A hidden pane takes its divider with it.
    if (count() > 1) {
        // Handle 1 is the divider to the left of widget 1; QSplitter keeps handle 0 hidden.
        widget(1)->hide();
        handle(1)->hide();
    }
    mIsHidden = true;
    applyPaneLimits();
    setSizes({width(), 0});
    // A negative value means no remembered width, so the next toggle opens at the smallest left
    // pane.
    mLastPosition = -1;
}

int VLSplitView::minimumLeftWidth() const
{
    if (!imageFlowView)
        return width() / 2;
    // The cover as large as the height lets it be, whatever the pane's width.
    const VLImageFlowRenderer::Layout unlimited = VLImageFlowRenderer::layoutFor(
        QSize(1 << 20, imageFlowView->height()), imageFlowView->heightOfInfoSpace());
    return int(1.25 * unlimited.side);
}

void VLSplitView::applyPaneLimits()
{
    if (count() < 2)
        return;
    // While the list is hidden both minimums are zero, leaving the left pane free to take any
    // width.
    widget(0)->setMinimumWidth(mIsHidden ? 0 : minimumLeftWidth());
    widget(1)->setMinimumWidth(mIsHidden ? 0 : kMinimumListWidth);
}

bool VLSplitView::isAnimating() const
{
    return mSlide && mSlide->isValid();
}

void VLSplitView::toggleHidden()
{
    if (mIsHidden) {
        int p = int(mLastPosition);
        if (mLastPosition < 0) {
            p = minimumLeftWidth();
            mLastPosition = p;
        }
        // Leaves room for the divider and the narrowest list: at a width of 1000 a remembered 850
        // becomes 790. Only the slide's target is limited; the remembered width stays as it was.
        p = qBound(0, p, qMax(0, width() - dividerThickness() - kMinimumListWidth));
        if (count() > 1) {
            // The list comes in from the right edge.
            setSizes({width(), 0});
            widget(1)->show();
            // The splitter shows the divider of a shown pane only on its next layout; the
            // slide's sizes count it from the start.
            handle(1)->show();
        }
        mIsHidden = false;
        slideTo(p, false);
    } else {
        // Read before the slide begins, as its steps overwrite the sizes.
        mLastPosition = sizes().value(0);
        mIsHidden = true;
        slideTo(width(), true);
    }
}

void VLSplitView::slideTo(int left, bool hideAtEnd)
{
    if (mSlide)
        mSlide->invalidate();
    // The limits would hold the panes back while they slide; they apply once the list is out.
    if (count() > 1) {
        widget(0)->setMinimumWidth(0);
        widget(1)->setMinimumWidth(0);
    }
    // Captures its values by copy, because the timer runs it after slideTo has returned.
    const auto finish = [this, left, hideAtEnd] {
        if (hideAtEnd && count() > 1) {
            widget(1)->hide();
            handle(1)->hide();
        }
        // When hiding, `left` is the full width and the remainder would be -10, hence the lower
        // limit of zero.
        setSizes({left, qMax(0, width() - left - dividerThickness())});
        applyPaneLimits();
        if (count() > 1)
            if (auto* table = qobject_cast<QAbstractItemView*>(widget(1)))
                table->doItemsLayout();
    };
    if (!clock) {
        finish();
        return;
    }
    const int from = sizes().value(0);
    // Shared, so that the count carries on from tick to tick even if the callback is copied.
    auto step = std::make_shared<int>(0);
    mSlide = clock->scheduledTimer(kSlideDuration / kSlideSteps, true,
                                   [this, step, from, left, finish](VLTimer& timer) {
                                       const double t = double(++*step) / kSlideSteps;
                                       // Worked out from the start each time, so rounding doesn't
                                       // add up. From 1000 to 600 the steps give 960, 920 and so
                                       // on, one every 0.02 seconds.
                                       const int x = from + int((left - from) * t);
                                       setSizes({x, qMax(0, width() - x - dividerThickness())});
                                       if (*step >= kSlideSteps) {
                                           timer.invalidate();
                                           finish();
                                       }
                                   });
}

int VLSplitView::splitterPosition() const
{
    // The divider's width is included while the list is shown.
    return width() - sizes().value(0);
}

void VLSplitView::resizeEvent(QResizeEvent* event)
{
    QSplitter::resizeEvent(event);
    // The base class has just shared out the new width, so a hidden list has to be put back to
    // zero. During a slide the sizes are left to its steps, which read the current width.
    if (mIsHidden && !isAnimating())
        setSizes({width(), 0});
    else if (!isAnimating())
        applyPaneLimits();
}
