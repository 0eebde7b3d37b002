/*
 * Blurs the cover once when it is set and draws it through a perspective transform whose corner
 * offsets depend on the screen quarter and the relative size. Changes of image, size, quarter or
 * position lead to setTextOrigin, which puts the text window beside the cover. A press, its moves
 * and the release share mDragging, mMoved and mLastDrag, so a drag moves the window in steps and
 * its position is saved at the end. Hover, modified click and right click all bring up the control
 * panel through showPanel, whose timer ends in fireMethod.
 */
#include "VLSkewedImageView.h"

#include "VLDeskController.h"
#include "VLDesktopChildWindow.h"
#include "VLDesktopWindow.h"
#include "controls/VLDesktopTextField.h"
#include "controls/VLLevelIndicator.h"
#include "defaults/VLUserDefaults.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QScreen>
#include <QTransform>
#include <cmath>

namespace
{

// A Gaussian blur of radius (standard deviation) 0.7: at that size a three-tap kernel, run
// across and then down, holds all but a trace of the weight.
QImage blurred(const QImage& source)
{
    if (source.isNull())
        return source;
    // The side weight before scaling is exp(-1 / 0.98), about 0.36; divided by the sum 1.72 the
    // three weights are about 0.21, 0.58 and 0.21 and add up to 1, so brightness is kept.
    const double side = std::exp(-1.0 / (2 * 0.7 * 0.7));
    const double kernel[3] = {side / (1 + 2 * side), 1 / (1 + 2 * side), side / (1 + 2 * side)};
    // Premultiplied colours can be averaged channel by channel without transparent pixels tinting
    // their neighbours.
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    auto pass = [&](const QImage& in, bool across) {
        QImage out(in.size(), in.format());
        for (int y = 0; y < h; ++y) {
            auto* target = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < w; ++x) {
                double sum[4] = {0, 0, 0, 0};
                for (int k = -1; k <= 1; ++k) {
                    // Clamping repeats the edge pixel: at x 0 the left tap reads column 0 again,
                    // not column -1.
                    const int sx = across ? qBound(0, x + k, w - 1) : x;
                    const int sy = across ? y : qBound(0, y + k, h - 1);
                    const QRgb p = reinterpret_cast<const QRgb*>(in.constScanLine(sy))[sx];
                    const double weight = kernel[k + 1];
                    sum[0] += weight * qRed(p);
                    sum[1] += weight * qGreen(p);
                    sum[2] += weight * qBlue(p);
                    sum[3] += weight * qAlpha(p);
                }
                target[x] = qRgba(int(sum[0] + 0.5), int(sum[1] + 0.5), int(sum[2] + 0.5),
                                  int(sum[3] + 0.5));
            }
        }
        return out;
    };
    return pass(pass(image, true), false);
}

} // namespace

VLSkewedImageView::VLSkewedImageView(VLUserDefaults& defaults, QWidget* parent)
    : QWidget(parent), mDefaults(defaults)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(false);
}

void VLSkewedImageView::awakeFromNib()
{
    QWidget* art = window();
    // Taken before the first resize, since setRelativeSize scales this base and not the current
    // size: a base width of 200 gives 300 at 1.5 and then 400 at 2, not 600.
    mMiniRect = art->geometry();
    if (controlPanel)
        controlPanel->setInPanel(false);
    setRelativeSize(mDefaults.doubleForKey(QStringLiteral("DeskArtFraction")));
    // Needed here as well, because setRelativeSize returns early when the stored fraction is not
    // above 0.
    if (auto* desk = qobject_cast<VLDesktopWindow*>(art))
        desk->keepOnScreen();
    updateMatrix();
}

void VLSkewedImageView::setImage(const QImage& image)
{
    mImage = image;
    mBlurred = blurred(image);
    setTextOrigin(coverRect());
    update();
}

void VLSkewedImageView::setRelativeSize(double value)
{
    // Written this way round so that NaN is turned away along with zero and negative values.
    if (!(value > 0))
        return;
    mRelativeSize = value;
    QWidget* art = window();
    // Before awakeFromNib has stored a base frame, the window's present size serves as the base.
    const QSize base = mMiniRect.isValid() ? mMiniRect.size() : art->size();
    art->resize(int(std::lround(base.width() * value)), int(std::lround(base.height() * value)));
    if (art != this)
        resize(art->size());
    // A larger art grows from its origin: it is moved back onto its screen when it leaves it.
    if (auto* desk = qobject_cast<VLDesktopWindow*>(art))
        desk->keepOnScreen();
    setTextOrigin(coverRect());
    repaint();
}

QRect VLSkewedImageView::screenFrame() const
{
    const QWidget* art = window();
    // The screen under the window's centre counts; with the centre off every screen, the one Qt
    // assigns to the widget is used, then a fixed rectangle.
    if (QScreen* screen = QGuiApplication::screenAt(art->geometry().center()))
        return screen->geometry();
    if (QScreen* screen = art->screen())
        return screen->geometry();
    return QRect(0, 0, 1280, 800);
}

void VLSkewedImageView::updateMatrix()
{
    mScreenCorner = VLScreenCornerOf(window()->geometry(), screenFrame());
    const bool left = mScreenCorner == 0 || mScreenCorner == 2;
    if (textWin) {
        for (VLDesktopTextField* field : textWin->findChildren<VLDesktopTextField*>())
            field->setLeftAlign(left);
        // The rating stands on the texts' side too.
        for (VLLevelIndicator* rating : textWin->findChildren<VLLevelIndicator*>()) {
            const int margin = 4;
            const int width = rating->parentWidget()->width();
            // With a parent 300 wide and a rating 80 wide, x is 4 on the left side and 216 on the
            // right.
            rating->move(left ? margin : width - margin - rating->width(), rating->y());
        }
    }
    setTextOrigin(coverRect());
    update();
}

QRectF VLSkewedImageView::coverRect() const
{
    if (mImage.isNull())
        return QRectF(rect());
    // A 600 by 600 image goes in as 540 by 600, narrowed to nine tenths of its width before it is
    // placed in the view.
    return CenterSizeWithinRect(QSizeF(0.9 * mImage.width(), mImage.height()), QRectF(rect()));
}

void VLSkewedImageView::setTextOrigin(const QRectF& cover)
{
    if (!textWin)
        return;
    // The cover and the text origin measured upwards from the view's bottom edge.
    const QRectF up(cover.x(), height() - cover.bottom(), cover.width(), cover.height());
    const QPointF origin =
        VLTextOrigin(mScreenCorner, up, cornerOffsets(), QSizeF(textWin->size()));
    // Turns the upward y back into a downward one: in a view 200 high an origin y of 30 becomes
    // 170, and a text window 60 high then has its top at 110.
    const QPoint bottomLeft(int(std::lround(origin.x())), int(std::lround(height() - origin.y())));
    const QRect text(mapToGlobal(bottomLeft) - QPoint(0, textWin->height()), textWin->size());
    // Beside the cover, and on the art's screen even where the cover stands close to its edge.
    textWin->move(VLFrameKeptOnScreens(text, {screenFrame()}, screenFrame()).topLeft());
}

void VLSkewedImageView::paintEvent(QPaintEvent*)
{
    if (mBlurred.isNull())
        return;
    const QRectF r = coverRect();
    const VLCornerOffsets o = cornerOffsets();
    // Corner offsets grow upwards; the view's y grows downwards.
    QPolygonF quad;
    // A positive offset lifts a corner: with the top at 20 and tLeft 8 the corner lies at y 12.
    quad << QPointF(r.left(), r.top() - o.tLeft) << QPointF(r.right(), r.top() - o.tRight)
         << QPointF(r.right(), r.bottom() - o.bRight) << QPointF(r.left(), r.bottom() - o.bLeft);
    const QRectF image(mBlurred.rect());
    // The corners must come in the same order as in the quad, or the image would be twisted or
    // mirrored.
    const QPolygonF source = {image.topLeft(), image.topRight(), image.bottomRight(),
                              image.bottomLeft()};
    QTransform transform;
    if (!QTransform::quadToQuad(source, quad, transform))
        return;
    QPainter painter(this);
    if (!painter.isActive())
        return;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setTransform(transform);
    painter.drawImage(QPointF(0, 0), mBlurred);
}

void VLSkewedImageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    setTextOrigin(coverRect());
}

int VLSkewedImageView::displayMethod() const
{
    return int(mDefaults.integerForKey(QStringLiteral("DeskControlsDisplayMethod")));
}

void VLSkewedImageView::showPanel(QPoint topLeft, bool mouseInside)
{
    controlPanel->move(topLeft);
    controlPanel->orderFront();
    controlPanel->restartHideTimer([this] { fireMethod(); });
    controlPanel->setInPanel(mouseInside);
}

void VLSkewedImageView::mouseEntered(QPoint global)
{
    if (displayMethod() != 0 || !controlPanel || controlPanel->inPanel())
        return;
    QRect screen = screenFrame();
    if (QScreen* under = QGuiApplication::screenAt(global))
        screen = under->geometry();
    // Inside or not is judged by the frame the panel had before this move.
    const bool inside = controlPanel->geometry().contains(global);
    showPanel(VLHoverPanelOrigin(global, controlPanel->size(), screen), inside);
}

void VLSkewedImageView::mouseDown(QPoint global, Qt::KeyboardModifiers modifiers)
{
    mDragging = true;
    mMoved = false;
    mLastDrag = global;
    const Qt::KeyboardModifiers keys =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (displayMethod() != 1 || !controlPanel || !(modifiers & keys))
        return;
    const QSize size = controlPanel->size();
    // Centres the panel on the pointer: a 100 by 40 panel for a click at (500, 300) starts at
    // (450, 280).
    const QPoint topLeft = global - QPoint(size.width() / 2, size.height() / 2);
    showPanel(topLeft, QRect(topLeft, size).contains(global));
}

void VLSkewedImageView::mouseDragged(QPoint global)
{
    if (!mDragging)
        return;
    const QPoint delta = global - mLastDrag;
    // Updated even when moving is switched off, so that switching it on in mid-drag does not make
    // the window jump.
    mLastDrag = global;
    if (!mDefaults.boolForKey(QStringLiteral("DeskArtMovable")) || delta.isNull())
        return;
    QWidget* art = window();
    art->move(art->pos() + delta);
    mMoved = true;
    // Crossing into another quarter changes the perspective and the text alignment, so everything
    // is recomputed; otherwise the text window just follows.
    if (VLScreenCornerOf(art->geometry(), screenFrame()) != mScreenCorner)
        updateMatrix();
    else
        setTextOrigin(coverRect());
}

void VLSkewedImageView::mouseUp()
{
    // A click without movement leaves mMoved false, so the stored position is not written.
    if (mDragging && mMoved)
        if (auto* desk = qobject_cast<VLDesktopWindow*>(window()))
            desk->saveFrame();
    mDragging = false;
    mMoved = false;
}

void VLSkewedImageView::rightMouseUp(QPoint global)
{
    // The panel reappears where it last stood, not at the pointer.
    if (displayMethod() == 1 && controlPanel)
        showPanel(controlPanel->pos(), controlPanel->geometry().contains(global));
}

void VLSkewedImageView::fireMethod()
{
    if (controlPanel && !controlPanel->inPanel())
        controlPanel->orderOut();
}

void VLSkewedImageView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    mouseEntered(event->globalPosition().toPoint());
}

void VLSkewedImageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mouseDown(event->globalPosition().toPoint(), event->modifiers());
}

void VLSkewedImageView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        mouseDragged(event->globalPosition().toPoint());
}

void VLSkewedImageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mouseUp();
    else if (event->button() == Qt::RightButton)
        rightMouseUp(event->globalPosition().toPoint());
}
