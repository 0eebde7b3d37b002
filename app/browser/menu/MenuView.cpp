/*
 * Shows the menu overlay and turns keys, wheel and clicks into a selection. setMenuItems builds a
 * table of text cells inside a scroller and hands it to setBody, which puts it in the page.
 * Selection changes go through setSelection, which scrolls first and then lets the page move the
 * highlight; the page's changed callback schedules the repaint. Choosing a row and closing the
 * overlay are reported through the songSelected and orderOut callbacks, both by way of the delayed
 * call in mPending.
 */
#include "MenuView.h"

#include "MenuPage.h"
#include "MenuScrollLayoutManager.h"
#include "MenuTableLayoutManager.h"
#include "VLTextLayer.h"
#include "desktop/VLWindowSystem.h"
#include "keys/VLKeyCodes.h"
#include "time/VLClock.h"
#include "time/VLTimer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

namespace
{

const QString kContainer = QStringLiteral("MenuViewContainer");
const QString kScroller = QStringLiteral("MenuViewScroller");
constexpr double kFadeOut = 0.25;
constexpr double kOrderOutDelay = 0.3;

// An unset value gives null. The void pointer must have been stored from a VLLayer pointer for the
// cast back to be right.
VLLayer* layerFor(const QVariant& value)
{
    return static_cast<VLLayer*>(value.value<void*>());
}

} // namespace

MenuView::MenuView(VLClock& clock, QWidget* parent)
    : QWidget(parent), mClock(clock), _page(std::make_unique<MenuPage>(clock))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    // The view owns the page, so the captured pointer outlives the callback's use.
    _page->changed = [this] { update(); };
}

MenuView::~MenuView()
{
    // The pending callbacks capture this view and must not fire after its destruction.
    for (auto* timer : {&mFade, &mPending})
        if (*timer)
            (*timer)->invalidate();
}

// A borrowed pointer kept as a value on the page; null until setMenuItems has run, and again after
// setBody is called on its own.
VLLayer* MenuView::container() const
{
    return layerFor(_page->value(kContainer));
}

VLLayer* MenuView::scroller() const
{
    return layerFor(_page->value(kScroller));
}

void MenuView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _page->frame = QRectF(0, 0, width(), height());
    _page->layoutIfNeeded();
    // The selected cell is the same, so setSelection would return early. This recomputes the
    // highlight, and must follow the layout that moved the cell.
    _page->updateSelection();
}

// Each inner list is one row. Empty strings get no cell, but their row still counts in
// myTableRows.
void MenuView::setMenuItems(const QList<QStringList>& rows)
{
    auto table = std::make_unique<VLLayer>();
    table->layoutManager = MenuTableLayoutManager::layoutManager();
    table->setValue(QStringLiteral("myTableRows"), int(rows.size()));
    VLLayer* first = nullptr;
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            if (rows[r][c].isEmpty())
                continue;
            auto cell = VLTextLayer::layerWithText(rows[r][c], 28);
            cell->alignment = c == 0 ? Qt::AlignLeft : Qt::AlignRight;
            cell->setValue(QStringLiteral("myTableRow"), r);
            cell->setValue(QStringLiteral("myTableColumn"), c);
            VLLayer* added = table->addSublayer(std::move(cell));
            // Overwritten for each cell of row 0, so the last one is kept, matching moveSelection,
            // which also picks a row's last cell.
            if (r == 0)
                first = added; // the last cell of row 0
        }
    }
    auto scroll = std::make_unique<VLLayer>();
    scroll->layoutManager = MenuScrollLayoutManager::layoutManager();
    scroll->masksToBounds = true;
    VLLayer* containerLayer = scroll->addSublayer(std::move(table));
    // Taken before the move below, which leaves scroll empty.
    VLLayer* scrollerLayer = scroll.get();
    _page->setSelection(nullptr);
    setBody(std::move(scroll));
    // Stored after setBody, because setBody clears both values.
    _page->setValue(kContainer, QVariant::fromValue<void*>(containerLayer));
    _page->setValue(kScroller, QVariant::fromValue<void*>(scrollerLayer));
    _page->layoutIfNeeded();
    // Needs the layout above: scrolling and the highlight both read the cell's frame.
    setSelection(first);
    update();
}

void MenuView::setBody(std::unique_ptr<VLLayer> layer)
{
    // The page holds a plain pointer to the selected cell, so it is cleared before the layers are
    // destroyed.
    _page->setSelection(nullptr);
    _page->body()->removeAllSublayers();
    _page->body()->addSublayer(std::move(layer));
    _page->setValue(kContainer, {});
    _page->setValue(kScroller, {});
    _page->frame = QRectF(0, 0, width(), height());
    _page->layoutIfNeeded();
}

void MenuView::setSelection(VLLayer* cell)
{
    if (VLLayer* s = scroller(); s && cell) {
        // Scroll so that the cell is in view.
        const QRectF r = cell->convertRectToLayer(cell->bounds(), s).translated(s->scrollOffset);
        double offset = s->scrollOffset.y();
        if (r.top() < offset)
            offset = r.top();
        else if (r.bottom() > offset + s->frame.height())
            offset = r.bottom() - s->frame.height();
        s->scrollOffset.setY(std::max(0.0, offset));
    }
    // Comes after scrolling, since the highlight's frame is computed from where the cell then
    // appears.
    _page->setSelection(cell);
    update();
}

VLLayer* MenuView::selection() const
{
    return _page->selection();
}

int MenuView::selectedRow() const
{
    const VLLayer* s = selection();
    return s ? s->value(QStringLiteral("myTableRow")).toInt() : -1;
}

void MenuView::moveSelection(int delta)
{
    VLLayer* table = container();
    if (!table)
        return;
    const int rows = table->value(QStringLiteral("myTableRows")).toInt();
    // With nothing selected, moving down starts at the first row and moving up at the last.
    int target = selection() ? selectedRow() + delta : (delta < 1 ? rows - 1 : 0);
    // Movement stops at the ends and does not wrap: with 10 rows, one down from row 9 stays on 9.
    // The inner max keeps the range valid when there are no rows.
    target = std::clamp(target, 0, std::max(0, rows - 1));
    const auto& cells = table->sublayers();
    // Searched from the back to find the row's last cell. A row with no cells ends in clearing the
    // selection.
    for (auto it = cells.rbegin(); it != cells.rend(); ++it)
        if ((*it)->value(QStringLiteral("myTableRow")).toInt() == target) {
            setSelection(it->get());
            return;
        }
    setSelection(nullptr);
}

void MenuView::keyDown(const VLKeyEvent& key)
{
    switch (key.keyCode) {
    case VLKey::Return:
    case VLKey::Space: {
        if (key.keyCode == VLKey::Return)
            _page->flashSelection();
        // Read now, so a selection change before the delayed call does not alter the row reported.
        const int row = selectedRow();
        // mPending holds one call at a time, shared with fadeOutAndClose: a later request replaces
        // the earlier one.
        if (mPending)
            mPending->invalidate();
        // On the next turn of the run loop, after the highlight has started to glow.
        mPending = mClock.performAfterDelay(0, [this, row] {
            if (row >= 0 && songSelected)
                songSelected(row);
        });
        return;
    }
    case VLKey::DownArrow:
        moveSelection(1);
        return;
    case VLKey::UpArrow:
        moveSelection(-1);
        return;
    case VLKey::PageUp:
        pageUp();
        return;
    case VLKey::PageDown:
        pageDown();
        return;
    default:
        fadeOutAndClose();
        return;
    }
}

void MenuView::fadeOutAndClose()
{
    fadeWindowTo(0.0, kFadeOut);
    if (mPending)
        mPending->invalidate();
    // The order-out has its own delay, 0.3 against a fade of 0.25, so the window has had time to
    // become transparent.
    mPending = mClock.performAfterDelay(kOrderOutDelay, [this] { delayedOrderOut(); });
}

void MenuView::delayedOrderOut()
{
    if (orderOut)
        orderOut();
}

// Starts from the current opacity, so a fade that interrupts another does not jump. From 0.8 to 0
// in 0.25 seconds, the opacity after 0.125 seconds is 0.4.
void MenuView::fadeWindowTo(double alpha, double seconds)
{
    stopFading();
    QWidget* w = window();
    const double from = w->windowOpacity();
    const double start = mClock.now();
    mFade =
        mClock.scheduledTimer(1.0 / 60.0, true, [this, w, from, alpha, start, seconds](VLTimer& t) {
            const double p = std::min(1.0, (mClock.now() - start) / seconds);
            VLWindowSystem::setWindowOpacity(w, from + (alpha - from) * p);
            if (p >= 1.0)
                t.invalidate();
        });
}

void MenuView::stopFading()
{
    if (mFade)
        mFade->invalidate();
}

void MenuView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Source mode replaces the pixels with transparent ones; painting transparent in the normal
    // mode would leave the old picture in place.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    _page->render(painter);
}

void MenuView::wheelEvent(QWheelEvent* event)
{
    // One row per event, whatever the size of the turn; a purely horizontal turn has dy 0 and
    // moves nothing.
    const int dy = event->angleDelta().y();
    if (dy > 0)
        moveSelection(-1);
    else if (dy < 0)
        moveSelection(1);
    event->accept();
}

void MenuView::mouseReleaseEvent(QMouseEvent* event)
{
    VLLayer* s = scroller();
    if (!s)
        return;
    // Hit-test the scroller in its superlayer's coordinates.
    const QPointF inContent =
        event->position() - _page->body()->convertRectToLayer(QRectF(), nullptr).topLeft();
    VLLayer* hit = s->hitTest(inContent);
    if (!hit)
        return;
    const QVariant column = hit->value(QStringLiteral("myTableColumn"));
    // A click on column 0 or on empty space is tested again at the same height, 50 in from the
    // scroller's right edge, so that it selects the row's right-hand cell. With the scroller at x
    // 30 and 900 wide, that is x 880.
    if (!column.isValid() || column.toInt() == 0)
        hit = s->hitTest(QPointF(s->frame.x() + s->frame.width() - 50, inContent.y()));
    // Only a cell (a layer with a row) is a selection; anything else clears it.
    setSelection(hit && hit->value(QStringLiteral("myTableRow")).isValid() ? hit : nullptr);
}
