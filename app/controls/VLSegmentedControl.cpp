/*
 * Lays segments side by side by their widths, draws them from shared cap and fill images, and
 * turns mouse events into clicks and notifications. segmentRect is the one source of geometry for
 * painting and hit testing. A press stores its segment, and the release clears it and decides
 * whether it was a click. Labels steer the scan posts, while the click signal carries the index.
 */
#include "VLSegmentedControl.h"

#include "VLSkinPainter.h"
#include "notifications/VLNotificationCenter.h"

#include <QMouseEvent>
#include <QPainter>

namespace
{

// The word goes before the extension: "a.png" becomes "aHighlighted.png". An empty name stays
// empty, so a segment without an image does not ask for one.
QString highlightedName(const QString& image)
{
    if (image.isEmpty())
        return image;
    const int dot = image.lastIndexOf(u'.');
    return dot < 0 ? image + QStringLiteral("Highlighted")
                   : image.left(dot) + QStringLiteral("Highlighted") + image.mid(dot);
}

} // namespace

VLSegmentedControl::VLSegmentedControl(QWidget* parent) : QWidget(parent)
{
    // Tracking delivers moves while no button is held, which the hover image depends on.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setSegmentCount(1);
}

void VLSegmentedControl::setSegmentCount(int count)
{
    // Segments that remain keep their image, label and width; new ones start blank and 32 wide. A
    // negative count counts as 0.
    mSegments.resize(std::size_t(qMax(0, count)));
    // Indexes past the new end are dropped, or a segment added later would at once look pressed or
    // hovered.
    if (mPressed >= count)
        mPressed = -1;
    if (mHovered >= count)
        mHovered = -1;
    updateGeometry();
    update();
}

void VLSegmentedControl::setImage(int segment, const QString& imageName)
{
    if (segment < 0 || segment >= segmentCount())
        return;
    mSegments[std::size_t(segment)].image = imageName;
    update();
}

QString VLSegmentedControl::imageName(int segment) const
{
    return segment >= 0 && segment < segmentCount() ? mSegments[std::size_t(segment)].image
                                                    : QString();
}

void VLSegmentedControl::setLabel(int segment, const QString& label)
{
    if (segment >= 0 && segment < segmentCount())
        mSegments[std::size_t(segment)].label = label;
}

QString VLSegmentedControl::label(int segment) const
{
    // An index out of range gives an empty label; mousePressEvent relies on this when it passes -1
    // for a press beside the segments.
    return segment >= 0 && segment < segmentCount() ? mSegments[std::size_t(segment)].label
                                                    : QString();
}

void VLSegmentedControl::setSegmentWidth(int segment, int width)
{
    if (segment < 0 || segment >= segmentCount())
        return;
    mSegments[std::size_t(segment)].width = width;
    updateGeometry();
    update();
}

int VLSegmentedControl::segmentWidth(int segment) const
{
    return segment >= 0 && segment < segmentCount() ? mSegments[std::size_t(segment)].width : 0;
}

// `segment` must be in range, as it is not checked here. With widths 32, 40 and 32, segment 2
// starts at x 72.
QRect VLSegmentedControl::segmentRect(int segment) const
{
    int x = 0;
    for (int i = 0; i < segment; ++i)
        x += mSegments[std::size_t(i)].width;
    return QRect(x, 0, mSegments[std::size_t(segment)].width, height());
}

int VLSegmentedControl::segmentAt(int x) const
{
    // Testing at the rectangle's own middle height makes x alone decide, so callers that care
    // about y must check it themselves.
    for (int i = 0; i < segmentCount(); ++i)
        if (segmentRect(i).contains(x, segmentRect(i).center().y()))
            return i;
    return -1;
}

QSize VLSegmentedControl::sizeHint() const
{
    int width = 0;
    for (const Segment& segment : mSegments)
        width += segment.width;
    return QSize(width, 25);
}

void VLSegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int count = segmentCount();
    for (int i = 0; i < count; ++i) {
        const QRect r = segmentRect(i);
        const bool on = i == mPressed;
        const QString suffix = on ? QStringLiteral("On.png") : QStringLiteral(".png");
        // Caps only at the ends of the control; the fill joins the segments in between.
        const QString left = i == 0 ? QStringLiteral("segControlLeftCap") + suffix
                                    : QStringLiteral("segControlFill") + suffix;
        // A lone segment is both first and last, so it gets both caps.
        const QString right = i == count - 1 ? QStringLiteral("segControlRightCap") + suffix
                                             : QStringLiteral("segControlFill") + suffix;
        VLSkinPainter::drawThreePartBar(painter, r, left, QStringLiteral("segControlFill") + suffix,
                                        right);
        // The divider sits on the left edge of each segment after the first, stopping 4 pixels
        // short of top and bottom.
        if (i > 0) {
            painter.setPen(QColor(0, 0, 0, 110));
            painter.drawLine(r.left(), r.top() + 4, r.left(), r.bottom() - 4);
        }
        const Segment& segment = mSegments[std::size_t(i)];
        // Controls with a tag above 2 keep the plain image under the mouse.
        const QString image =
            i == mHovered && mTag <= 2 ? highlightedName(segment.image) : segment.image;
        VLSkinPainter::drawCentered(painter, r.adjusted(0, 0, 0, -1), image);
    }
}

// Without a centre the post is dropped, and clicks still work.
void VLSegmentedControl::post(const QString& name, const QVariant& object)
{
    if (mCenter)
        mCenter->post(name, object);
}

void VLSegmentedControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    mPressed = segmentAt(int(event->position().x()));
    update();
    const QString name = label(mPressed);
    if (name == QLatin1String("back") || name == QLatin1String("next"))
        post(QStringLiteral("startScanTimer"), name);
}

void VLSegmentedControl::mouseReleaseEvent(QMouseEvent* event)
{
    // Handled before the test of the pressed segment, so it posts wherever the release falls and
    // leaves a left press in progress untouched.
    if (event->button() == Qt::RightButton) {
        post(QStringLiteral("HotKey"), QStringLiteral("StopNoShow"));
        return;
    }
    if (event->button() != Qt::LeftButton || mPressed < 0)
        return;
    // The index is saved and cleared before anything is posted or emitted, so receivers already
    // see no selected segment.
    const int pressed = mPressed;
    mPressed = -1;
    update();
    const QString name = label(pressed);
    // Posted before the click test, so a scan ends even when the mouse was dragged off the
    // segment. The stop carries no label.
    if (name == QLatin1String("back") || name == QLatin1String("next"))
        post(QStringLiteral("stopScanTimer"), QVariant());
    // A click needs the release on the segment that was pressed; the rectangle test adds the
    // vertical check that segmentAt leaves out.
    if (segmentAt(int(event->position().x())) == pressed &&
        rect().contains(event->position().toPoint()))
        emit segmentClicked(pressed);
}

void VLSegmentedControl::mouseMoveEvent(QMouseEvent* event)
{
    const int hovered = segmentAt(int(event->position().x()));
    // Repainting only when the segment changes spares a redraw on each mouse move.
    if (hovered != mHovered) {
        mHovered = hovered;
        update();
    }
}

void VLSegmentedControl::leaveEvent(QEvent*)
{
    mHovered = -1;
    update();
}
