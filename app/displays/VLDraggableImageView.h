#pragma once

#include <QLabel>
#include <QPoint>

// An image view that drags its window: pressing on it and moving the mouse moves the window by
// the mouse's movement. It takes the first click even while its window is not active.
// Main thread only.
class VLDraggableImageView : public QLabel
{
    Q_OBJECT
public:
    explicit VLDraggableImageView(QWidget* parent = nullptr);

    bool acceptsFirstMouse() const { return true; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint mLast;
    bool mDragging = false;
};
