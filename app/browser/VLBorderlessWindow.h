#pragma once

#include <QWidget>

// The borderless, transparent window of the full-screen info bar and track overlay: no frame, no
// shadow, above the full-screen window (the screen-saver level), never the key window, so keys
// keep going to the cover-flow view. Shown as a child window of `parent` (it stays above it and
// goes with it). Main thread only.
class VLBorderlessWindow : public QWidget
{
    Q_OBJECT
public:
    // `contentRect` in screen coordinates (Qt's: origin at the top left).
    VLBorderlessWindow(const QRect& contentRect, QWidget* parent);

    static bool canBecomeKeyWindow() { return false; }
    // Makes `view` the window's only content; it fills the window.
    void setContentView(QWidget* view);
    QWidget* contentView() const { return mContent; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* mContent = nullptr;
};
