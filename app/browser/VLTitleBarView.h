#pragma once

#include "controls/VLAutoresizingView.h"

class QAbstractButton;

// The browser window's own title bar (the window is frameless): a dark gradient with the close
// button at the left and the window's title centred when it has one; dragging it moves the
// window. The title-bar buttons and the playlist pop-up are laid on it by addWindowButtons.
// Main thread only.
class VLTitleBarView : public VLAutoresizingView
{
    Q_OBJECT
public:
    static constexpr int kHeight = 22;

    explicit VLTitleBarView(QWidget* parent = nullptr);

    // The close button; its frame is where the other title-bar buttons are placed from.
    QAbstractButton* closeButton() const { return mClose; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QAbstractButton* mClose;
    QPoint mDragOffset;
    bool mDragging = false;
};
