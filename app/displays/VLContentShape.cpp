#include "VLContentShape.h"

#include <QChildEvent>
#include <QEvent>
#include <QImage>
#include <QWidget>
#include <vector>

VLContentShape::VLContentShape(QWidget* window, VLClock& clock)
    : QObject(window), mWindow(window), mCompositor(clock, [this](bool) { scheduleUpdate(); })
{
    watch(window);
    for (QWidget* child : window->findChildren<QWidget*>())
        watch(child);
    scheduleUpdate();
}

void VLContentShape::watch(QObject* object)
{
    object->installEventFilter(this);
}

bool VLContentShape::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            watch(child);
        break;
    case QEvent::Show:
        // Shaped before the window system maps it, so that it never shows whole.
        if (watched == mWindow && !mRendering) {
            updateShape();
            break;
        }
        [[fallthrough]];
    case QEvent::Paint:
    case QEvent::Resize:
        // The shape's own drawing (render) paints too: that changes nothing.
        if (!mRendering)
            scheduleUpdate();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void VLContentShape::scheduleUpdate()
{
    if (mScheduled)
        return;
    mScheduled = true;
    QMetaObject::invokeMethod(
        this, [this] { updateShape(); }, Qt::QueuedConnection);
}

void VLContentShape::updateShape()
{
    mScheduled = false;
    if (mCompositor.isCompositing()) {
        if (!mWindow->mask().isEmpty())
            mWindow->clearMask();
        return;
    }
    if (!mWindow->isVisible() || mWindow->size().isEmpty())
        return;
    QImage image(mWindow->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    mRendering = true;
    mWindow->render(&image, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::IgnoreMask);
    mRendering = false;
    QRegion shape = drawnRegion(image);
    // An empty mask would mean no shape at all (the whole rectangle): a window that draws nothing
    // keeps one clear pixel.
    if (shape.isEmpty())
        shape = QRegion(0, 0, 1, 1);
    if (shape != mWindow->mask())
        mWindow->setMask(shape);
}

QRegion VLContentShape::drawnRegion(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Runs of drawn pixels, row by row: already in the order a region is made of.
    std::vector<QRect> runs;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            if (qAlpha(row[x]) < kDrawnAlpha) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < image.width() && qAlpha(row[x]) >= kDrawnAlpha)
                ++x;
            runs.emplace_back(start, y, x - start, 1);
        }
    }
    QRegion region;
    region.setRects(runs.data(), int(runs.size()));
    return region;
}
