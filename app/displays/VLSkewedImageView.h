#pragma once

#include "VLDeskArtGeometry.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

class VLDeskController;
class VLDesktopChildWindow;
class VLUserDefaults;

// The desktop art's view: the cover, slightly blurred and turned in perspective as if standing
// on the desk, the edge away from the screen's middle the shorter one. It follows the quarter of
// the screen its window stands in (`screenCorner`: 0 top-left, 1 top-right, 2 bottom-left,
// 3 bottom-right), places the text window beside the cover, moves its window when dragged
// ("DeskArtMovable") and brings up the control panel ("DeskControlsDisplayMethod": 0 on hover,
// 1 on a modified click or a right click, anything else never). Main thread only.
class VLSkewedImageView : public QWidget
{
    Q_OBJECT
public:
    // `defaults` outlives the view.
    explicit VLSkewedImageView(VLUserDefaults& defaults, QWidget* parent = nullptr);

    // Outlets, connected by the interface builder (not owned).
    VLDeskController* controlPanel = nullptr;
    VLDesktopChildWindow* textWin = nullptr;

    // Takes the window's frame as the base frame, sizes the window by "DeskArtFraction" and
    // places the text window. Call once, after the outlets are connected.
    void awakeFromNib();

    void setImage(const QImage& image);
    QImage image() const { return mImage; }
    bool hasImage() const { return !mImage.isNull(); }

    int screenCorner() const { return mScreenCorner; }
    double relativeSize() const { return mRelativeSize; }
    QRect miniRect() const { return mMiniRect; }
    VLCornerOffsets cornerOffsets() const
    {
        return VLCornerOffsetsFor(mScreenCorner, mRelativeSize);
    }
    // The rectangle the cover is drawn in, in view coordinates (y downwards).
    QRectF coverRect() const;

    // The art-size slider moved: the window takes `value` times the base size at once.
    void sliderChanged(double value) { setRelativeSize(value); }
    void setRelativeSize(double value);
    // Recomputes the quarter of the screen from the window's position, aligns the texts to it,
    // places the text window and redraws.
    void updateMatrix();
    // The panel's hide timer ran out: the panel goes unless the mouse is in it.
    void fireMethod();

    // Mouse handling in global coordinates; the text window hands its drags here too.
    void mouseEntered(QPoint global);
    void mouseDown(QPoint global, Qt::KeyboardModifiers modifiers);
    void mouseDragged(QPoint global);
    void mouseUp();
    void rightMouseUp(QPoint global);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int displayMethod() const;
    // Brings the panel up at `topLeft`, restarts its hide timer and sets `inPanel`.
    void showPanel(QPoint topLeft, bool mouseInside);
    void setTextOrigin(const QRectF& cover);
    QRect screenFrame() const;

    VLUserDefaults& mDefaults;
    QImage mImage;
    QImage mBlurred; // the image as drawn, blurred once when it is set
    int mScreenCorner = 2;
    double mRelativeSize = 1.0;
    QRect mMiniRect;
    QPoint mLastDrag;
    bool mDragging = false;
    bool mMoved = false;
};
