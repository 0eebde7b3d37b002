/*
 * Builds the overlay's layer tree and keeps the highlight behind the selected cell. A new
 * selection or a direct updateSelection call computes the highlight's frame from the cell's
 * current frame, so layout must come first. The highlight is either held in _highlight or owned by
 * the body and reached through mHighlightInBody. Glide and flash both run through animate, each
 * with its own timer, so they can overlap.
 */
#include "MenuPage.h"

#include "MenuBody.h"
#include "MenuContent.h"
#include "MenuSelection.h"
#include "time/VLClock.h"
#include "time/VLTimer.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr double kFrameInterval = 1.0 / 60.0;

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1, slow at both ends: 0.25 gives about 0.15.
double easeInOut(double t)
{
    return 0.5 - 0.5 * std::cos(t * M_PI);
}

} // namespace

MenuPage::MenuPage(VLClock& clock) : mClock(clock)
{
    name = QStringLiteral("page");
    backgroundColor = QColor(0, 0, 0, 204);
    auto body = std::make_unique<MenuBody>();
    body->name = QStringLiteral("body");
    // The page owns both layers and the members are plain pointers to them. The body is added
    // first, so the content is drawn over it.
    _body = static_cast<MenuBody*>(addSublayer(std::move(body)));
    _content = static_cast<MenuContent*>(addSublayer(std::make_unique<MenuContent>()));
}

MenuPage::~MenuPage()
{
    // The timer callbacks capture this page, so they must not fire after it is gone.
    for (auto* timer : {&mMove, &mFlash})
        if (*timer)
            (*timer)->invalidate();
}

VLLayer* MenuPage::body() const
{
    return _content;
}

bool MenuPage::highlightShown() const
{
    return mHighlightInBody != nullptr;
}

void MenuPage::layoutSublayers()
{
    // The body fills the page; the content lies exactly over the body.
    _body->frame = bounds();
    _content->frame = _body->frame;
}

// The cell is not owned: clear the selection before deleting the cell. Selecting the same cell
// again does nothing; when its frame has changed, call updateSelection.
void MenuPage::setSelection(VLLayer* cell)
{
    if (cell == _selection)
        return;
    _selection = cell;
    updateSelection();
}

void MenuPage::updateSelection()
{
    if (!_selection) {
        if (mHighlightInBody) {
            // Ownership returns from the body to _highlight, so the next selection reuses the same
            // layer.
            _highlight = std::unique_ptr<MenuSelection>(
                static_cast<MenuSelection*>(mHighlightInBody->removeFromSuperlayer().release()));
            mHighlightInBody = nullptr;
        }
        if (changed)
            changed();
        return;
    }
    // From the page's left edge to 60 beyond the cell's right edge, 15 above and below it; never
    // past the page's right edge (a small cover leaves less than 60 beyond the durations).
    QRectF r =
        _selection->convertRectToLayer(_selection->bounds().adjusted(-15, -15, 15, 15), this);
    // The width is taken before the left edge moves to 0, as it needs the old x. A cell from 100
    // to 300 gives r from 85 to 315, and 315 + 45 = 360 is 60 past the cell.
    r.setWidth(std::min(r.x() + r.width() + 45, bounds().width()));
    r.moveLeft(0);
    const QRectF target = convertRectToLayer(r, _body);
    if (!mHighlightInBody) {
        if (!_highlight)
            _highlight = std::make_unique<MenuSelection>();
        _highlight->frame = target;
        // Index 0 puts it behind the body's other sublayers. With no earlier position to glide
        // from, it appears at the target at once.
        mHighlightInBody =
            static_cast<MenuSelection*>(_body->insertSublayer(std::move(_highlight), 0));
        if (changed)
            changed();
        return;
    }
    // Read from the live frame, so a selection made during a glide continues from where the
    // highlight is now.
    const QRectF from = mHighlightInBody->frame;
    animate(
        kMoveDuration,
        [this, from, target](double p) {
            // The selection can be cleared while the timer still runs; the highlight is then out
            // of the body.
            if (!mHighlightInBody)
                return;
            const double t = easeInOut(p);
            mHighlightInBody->frame =
                QRectF(from.topLeft() + (target.topLeft() - from.topLeft()) * t,
                       from.size() + (target.size() - from.size()) * t);
        },
        {}, mMove);
}

void MenuPage::flashSelection()
{
    if (!mHighlightInBody)
        return;
    animate(
        2 * kFlashDuration,
        [this](double p) {
            if (!mHighlightInBody)
                return;
            // Up to 0.5 over the first half, back down over the second.
            const double half = p < 0.5 ? p * 2 : (1 - p) * 2;
            // A quarter of the way through, half is 0.5 and the bloom 0.25; it peaks at 0.5
            // midway.
            mHighlightInBody->bloom = 0.5 * easeInOut(half);
        },
        [this] { animationDidStop(true); }, mFlash);
}

void MenuPage::animationDidStop(bool finished)
{
    if (finished && mHighlightInBody) {
        mHighlightInBody->bloom = 0;
        if (changed)
            changed();
    }
}

void MenuPage::animate(double duration, std::function<void(double progress)> step,
                       std::function<void()> done, std::shared_ptr<VLTimer>& timer)
{
    // A new animation replaces the one in the same timer slot, whose done callback then never
    // runs.
    if (timer)
        timer->invalidate();
    const double start = mClock.now();
    step(0);
    if (changed)
        changed();
    timer = mClock.scheduledTimer(
        kFrameInterval, true,
        [this, start, duration, step = std::move(step), done = std::move(done)](VLTimer& t) {
            // Progress comes from the clock and not from counting ticks, so late ticks do not
            // lengthen the animation; the cap makes the last step land exactly on 1.
            const double p = std::min(1.0, (mClock.now() - start) / duration);
            step(p);
            if (p >= 1.0) {
                t.invalidate();
                if (done)
                    done();
            }
            if (changed)
                changed();
        });
}
