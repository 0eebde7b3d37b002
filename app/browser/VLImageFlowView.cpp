#include "VLImageFlowView.h"

#include "VLBrowserController.h"
#include "defaults/VLUserDefaults.h"
#include "keys/VLKeyCodes.h"
#include "library/VLDataManager.h"
#include "time/VLClock.h"
#include "time/VLTimer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace
{

constexpr double kFrameInterval = 1.0 / 60.0;
constexpr double kEase = 0.16;

} // namespace

VLImageFlowView::VLImageFlowView(VLClock& clock, QWidget* parent) : QWidget(parent), mClock(clock)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    mTitleFont = font();
    mTitleFont.setBold(true);
    mTitleFont.setPixelSize(14);
    mSubtitleFont = font();
    mSubtitleFont.setPixelSize(12);
}

VLImageFlowView::~VLImageFlowView()
{
    if (mAnimation)
        mAnimation->invalidate();
}

void VLImageFlowView::awakeFromNib(const VLUserDefaults& defaults)
{
    fullscreen = false;
    if (defaults.boolForKey(QStringLiteral("SnowLeopard"))) {
        const QString family = defaults.stringForKey(QStringLiteral("ImageFlowFont"));
        if (!family.isEmpty()) {
            mTitleFont.setFamily(family);
            mSubtitleFont.setFamily(family);
        }
    }
}

void VLImageFlowView::setDataSource(VLDataManager* dataSource)
{
    mDataSource = dataSource;
    reloadData();
}

int VLImageFlowView::numberOfItems() const
{
    return mDataSource ? qMax(0, mDataSource->numberOfItemsInImageFlow()) : 0;
}

void VLImageFlowView::reloadData()
{
    const int count = numberOfItems();
    mSelected = count == 0 ? 0 : qBound(0, mSelected, count - 1);
    mPosition = qBound(0.0, mPosition, double(qMax(0, count - 1)));
    update();
}

void VLImageFlowView::setSelectedIndex(int index)
{
    if (index < 0 || index >= numberOfItems())
        return;
    mSelected = index;
    if (!mAnimation || !mAnimation->isValid())
        mAnimation = mClock.scheduledTimer(kFrameInterval, true, [this](VLTimer&) { step(); });
    update();
    if (!fullscreen && mainController)
        mainController->selectionChanged(index);
}

bool VLImageFlowView::isWindowVisible() const
{
    return window() && window()->isVisible();
}

void VLImageFlowView::showMenu() {}

void VLImageFlowView::toggleFullScreen()
{
    if (mainController)
        mainController->willEnterFullscreen(!fullscreen);
}

bool VLImageFlowView::isAnimating() const
{
    return mAnimation && mAnimation->isValid();
}

void VLImageFlowView::step()
{
    const double distance = mSelected - mPosition;
    if (std::fabs(distance) < 0.002) {
        mPosition = mSelected;
        mAnimation->invalidate();
        didStabilize();
    } else {
        // Ease out, but never crawl: at least a fiftieth of a cover a frame.
        const double move = distance * kEase;
        mPosition += std::fabs(move) < 0.02
                         ? std::copysign(qMin(0.02, std::fabs(distance)), distance)
                         : move;
    }
    update();
}

void VLImageFlowView::didStabilize() {}

VLImageFlowRenderer::Layout VLImageFlowView::layout() const
{
    return VLImageFlowRenderer::layoutFor(size(), heightOfInfoSpace());
}

QRectF VLImageFlowView::selectedImageFrame() const
{
    const VLImageFlowRenderer::Layout l = layout();
    return QRectF(l.center.x() - l.side / 2.0, l.center.y() - l.side / 2.0, l.side, l.side);
}

void VLImageFlowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    const VLImageFlowRenderer::Layout l = layout();
    VLImageFlowRenderer::paintBackground(painter, l);
    const int count = numberOfItems();
    if (count == 0)
        return;
    // A selection past a shrunken list glides back to the last album.
    const double position = qBound(0.0, mPosition, double(count - 1));
    const auto slides = VLImageFlowRenderer::slides(l, position, count);
    VLImageFlowRenderer::paintSlides(
        painter, l, slides, [this](int index, int side) -> VLImageFlowRenderer::Cover {
            const VLImageFlowItemRef item = mDataSource->imageFlowItemAtIndex(index);
            if (!item)
                return {};
            const QString uid = item->imageUID();
            const QString location = item->imageRepresentation();
            return {&mCovers.reflectedCover(uid, location, side),
                    &mCovers.silhouette(uid, location, side)};
        });
    const int shown = qBound(0, int(std::lround(position)), count - 1);
    if (const VLImageFlowItemRef item = mDataSource->imageFlowItemAtIndex(shown);
        item && !fullscreen)
        VLImageFlowRenderer::paintTexts(
            painter, l, {item->imageTitle(), item->imageSubtitle(), mTitleFont, mSubtitleFont});
}

int VLImageFlowView::slideAt(const QPointF& point) const
{
    const VLImageFlowRenderer::Layout l = layout();
    const auto slides = VLImageFlowRenderer::slides(l, mPosition, numberOfItems());
    // Nearest covers are drawn last: look from the end.
    for (auto it = slides.rbegin(); it != slides.rend(); ++it)
        if (VLImageFlowRenderer::outline(l, *it).containsPoint(point, Qt::OddEvenFill))
            return it->index;
    return -1;
}

bool VLImageFlowView::mouseLocationIsInSelectedImageFrame(const QPointF& point) const
{
    return selectedImageFrame().contains(point);
}

void VLImageFlowView::keyPressEvent(QKeyEvent* event)
{
    const VLKeyEvent key = VLKeyEvent::fromQt(*event);
    switch (key.keyCode) {
    case VLKey::LeftArrow:
        setSelectedIndex(mSelected - 1);
        return;
    case VLKey::RightArrow:
        setSelectedIndex(mSelected + 1);
        return;
    case VLKey::UpArrow:
    case VLKey::DownArrow:
        if (!fullscreen && mainController)
            mainController->setTableViewSelection(key.keyCode);
        return;
    case VLKey::Delete:
        if (event->isAutoRepeat() && mainController) {
            mainController->clearSearchString();
            return;
        }
        break;
    default:
        break;
    }
    // Every other key acts when it is released (keyReleaseEvent).
    QWidget::keyPressEvent(event);
}

void VLImageFlowView::keyReleaseEvent(QKeyEvent* event)
{
    // A held key repeats its presses; it is released once.
    if (event->isAutoRepeat() || !mainController) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    mainController->keyUp(VLKeyEvent::fromQt(*event));
}

void VLImageFlowView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const bool modified = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                                Qt::AltModifier | Qt::MetaModifier);
    if (event->button() == Qt::RightButton || (event->button() == Qt::LeftButton && modified)) {
        if (mainController) {
            if (mouseLocationIsInSelectedImageFrame(event->position()))
                mainController->popupTracksMenu(event);
            else
                mainController->popupAppMenu(event);
        }
        return;
    }
    if (event->button() == Qt::MiddleButton) {
        if (mainController)
            mainController->playSelectedAlbum();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    mDragging = true;
    mDragStartX = event->position().x();
    mDragStartIndex = mSelected;
    const int hit = slideAt(event->position());
    if (hit >= 0 && hit != mSelected)
        setSelectedIndex(hit);
}

void VLImageFlowView::mouseMoveEvent(QMouseEvent* event)
{
    const int count = numberOfItems();
    if (!mDragging || count == 0)
        return;
    const double step = qMax(8.0, layout().step);
    const int moved = int((mDragStartX - event->position().x()) / step);
    const int target = qBound(0, mDragStartIndex + moved, count - 1);
    if (moved != 0 && target != mSelected)
        setSelectedIndex(target);
}

void VLImageFlowView::mouseReleaseEvent(QMouseEvent*)
{
    mDragging = false;
}

void VLImageFlowView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !mDataSource)
        return;
    const int hit = slideAt(event->position());
    if (hit >= 0 && hit == mSelected)
        mDataSource->imageFlowCellWasDoubleClickedAtIndex(hit);
}

void VLImageFlowView::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    const int notches = (std::abs(delta.x()) > std::abs(delta.y()) ? -delta.x() : -delta.y()) / 120;
    if (notches != 0)
        setSelectedIndex(qBound(0, mSelected + notches, qMax(0, numberOfItems() - 1)));
    event->accept();
}
