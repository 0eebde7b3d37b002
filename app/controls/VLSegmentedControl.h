#pragma once

#include <QString>
#include <QWidget>
#include <vector>

class VLNotificationCenter;

// The skinned segmented control of the now-playing bar and the status pop-up: segments drawn
// from the segment caps and fill, each with its image centred. Momentary: a click sends
// segmentClicked and leaves no segment selected. The segment under the mouse shows the
// "Highlighted" form of its image. Pressing a segment labelled "back" or "next" posts
// "startScanTimer" with the label, releasing it "stopScanTimer"; releasing the right button over
// the control posts "HotKey" with "StopNoShow". Main thread only.
class VLSegmentedControl : public QWidget
{
    Q_OBJECT
public:
    explicit VLSegmentedControl(QWidget* parent = nullptr);

    void setTag(int tag) { mTag = tag; }
    int tag() const { return mTag; }
    // The centre that carries the scan and "HotKey" notifications; none: nothing is posted.
    void setNotificationCenter(VLNotificationCenter* center) { mCenter = center; }

    void setSegmentCount(int count);
    int segmentCount() const { return int(mSegments.size()); }
    void setImage(int segment, const QString& imageName);
    QString imageName(int segment) const;
    void setLabel(int segment, const QString& label);
    QString label(int segment) const;
    void setSegmentWidth(int segment, int width);
    int segmentWidth(int segment) const;
    // The segment drawn pressed, -1 for none.
    int selectedSegment() const { return mPressed; }
    // The segment at `x` (widget coordinates), -1 outside.
    int segmentAt(int x) const;

    QSize sizeHint() const override;

signals:
    void segmentClicked(int segment);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Segment {
        QString image;
        QString label;
        int width = 32;
    };
    QRect segmentRect(int segment) const;
    void post(const QString& name, const QVariant& object);

    std::vector<Segment> mSegments;
    VLNotificationCenter* mCenter = nullptr;
    int mTag = 0;
    int mPressed = -1;
    int mHovered = -1;
};
