#pragma once

#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QWidget>

// The status item's pop-up: a frameless top-level window with rounded corners and an arrow that
// points at a spot on the screen, holding one content view. It hangs below the spot, or above it
// when the spot is in the lower half of its screen (a panel at the bottom), and stays on the
// screen. It never takes the keyboard. Reports the mouse leaving it (its tracking area). The
// content view is borrowed: takeContent() gives it back before the window goes. Main thread only.
class VLAttachedWindow : public QWidget
{
    Q_OBJECT
public:
    // `point`: the spot on the screen; `distance`: from the spot to the arrow's tip.
    VLAttachedWindow(QWidget* content, const QPoint& point, double distance);
    ~VLAttachedWindow() override;

    void setBorderColor(const QColor& color);
    void setBackgroundColor(const QColor& color);
    void setArrowBaseWidth(double width);
    void setArrowHeight(double height);

    // True when the window hangs below the spot.
    bool isBelow() const { return mBelow; }
    // The content's frame on the screen.
    QRect contentFrame() const;
    // Hands the content back (hidden, without a parent).
    QWidget* takeContent();

signals:
    void mouseEntered();
    void mouseExited();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void place();

    QPointer<QWidget> mContent;
    QPoint mPoint;
    double mDistance;
    QColor mBorderColor = QColor(255, 255, 255, 204);
    QColor mBackgroundColor = QColor(0, 0, 0, 204);
    double mArrowBaseWidth = 10.0;
    double mArrowHeight = 6.0;
    bool mBelow = true;
    static constexpr int kBorder = 2;
};
