#include "MenuView.h"
#include "VLBrowserController.h"
#include "VLImageFlowView.h"
#include "keys/VLKeyCodes.h"
#include "library/VLDataManager.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

// Keys and the mouse of the cover-flow view, in and out of full screen.

int VLImageFlowView::slideAt(const QPointF& point) const
{
    const VLImageFlowRenderer::Layout l = layout();
    const auto slides = VLImageFlowRenderer::slides(l, mState.position(), mState.count());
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
    const bool inFullScreen = fullscreen;
    const bool handled = keyDown(key, event->isAutoRepeat());
    // In full screen the view has acted on the key: its release is not typed into the search.
    // Every other key acts when it is released (keyReleaseEvent).
    if (!(handled && inFullScreen) && !isPressed(key.keyCode))
        mPressedKeys.append({key.keyCode, key.modifierFlags});
    if (!handled)
        QWidget::keyPressEvent(event);
}

bool VLImageFlowView::isPressed(int keyCode) const
{
    return std::any_of(mPressedKeys.begin(), mPressedKeys.end(),
                       [keyCode](const auto& pressed) { return pressed.first == keyCode; });
}

bool VLImageFlowView::keyDown(const VLKeyEvent& key, bool isARepeat)
{
    const bool overlay = fullscreen && menuIsVisible();
    switch (key.keyCode) {
    case VLKey::LeftArrow:
        setSelectedIndex(mState.selectedIndex() - 1);
        return true;
    case VLKey::RightArrow:
        setSelectedIndex(mState.selectedIndex() + 1);
        return true;
    case VLKey::UpArrow:
    case VLKey::DownArrow:
        if (overlay)
            menuView->keyDown(key);
        else if (!fullscreen && mainController)
            mainController->setTableViewSelection(key.keyCode);
        return true;
    case VLKey::Return:
        if (!fullscreen)
            return false;
        if (overlay)
            menuView->keyDown(key);
        else
            showMenu();
        return true;
    case VLKey::Escape:
        if (!fullscreen)
            return false;
        if (overlay)
            hideMenu();
        else
            toggleFullScreen();
        return true;
    case VLKey::Delete:
        // Held down, Delete clears the search; a single press is like any other key.
        if (isARepeat && mainController) {
            mainController->clearSearchString();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void VLImageFlowView::keyReleaseEvent(QKeyEvent* event)
{
    // A held key repeats its presses; it is released once.
    if (event->isAutoRepeat() || !mainController) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    VLKeyEvent key = VLKeyEvent::fromQt(*event);
    const auto pressed =
        std::find_if(mPressedKeys.begin(), mPressedKeys.end(),
                     [&key](const auto& entry) { return entry.first == key.keyCode; });
    // The press went elsewhere (Escape or Return that closed a menu, a shortcut's combination)
    // or was acted on in full screen.
    if (pressed == mPressedKeys.end())
        return;
    // Ctrl let go before K is still Ctrl+K.
    key.modifierFlags |= pressed->second;
    mPressedKeys.erase(pressed);
    mainController->keyUp(key);
}

void VLImageFlowView::focusOutEvent(QFocusEvent* event)
{
    // Keys held while the focus leaves are released elsewhere.
    mPressedKeys.clear();
    QWidget::focusOutEvent(event);
}

void VLImageFlowView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (fullscreen)
        hideMenu();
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
    mDragStartIndex = mState.selectedIndex();
    const int hit = slideAt(event->position());
    if (hit >= 0 && hit != mState.selectedIndex())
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
    if (moved != 0 && target != mState.selectedIndex())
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
    if (hit >= 0 && hit == mState.selectedIndex())
        mDataSource->imageFlowCellWasDoubleClickedAtIndex(hit);
}

void VLImageFlowView::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    const int notches = (std::abs(delta.x()) > std::abs(delta.y()) ? -delta.x() : -delta.y()) / 120;
    if (notches != 0)
        setSelectedIndex(qBound(0, mState.selectedIndex() + notches, qMax(0, numberOfItems() - 1)));
    event->accept();
}
