#pragma once

#include <QSlider>
#include <QString>

// The skinned horizontal slider of the volume controls: a three-part bar centred vertically and
// a round knob ("volumeKnobHighlighted.png" while dragged). A click moves the knob to the mouse;
// the scroll wheel changes the value by one step a notch and reports it as a move. Main thread.
class VLSlider : public QSlider
{
    Q_OBJECT
public:
    struct Skin {
        QString leftCap = QStringLiteral("volumeBarLeftCap.png");
        QString middle = QStringLiteral("volumeBarMiddle.png");
        QString rightCap = QStringLiteral("volumeBarRightCap.png");
        QString knob = QStringLiteral("volumeKnob.png");
        QString knobHighlighted = QStringLiteral("volumeKnobHighlighted.png");
        int barHeight = 5;
        int knobSize = 13;
    };

    explicit VLSlider(QWidget* parent = nullptr);
    VLSlider(const Skin& skin, QWidget* parent);

    QSize sizeHint() const override { return QSize(80, 16); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    // The knob's width: the value runs between half a knob from either end.
    virtual int knobThickness() const { return mSkin.knobSize; }
    int valueAt(double x) const;
    double positionOf(int value) const;

    Skin mSkin;
};
