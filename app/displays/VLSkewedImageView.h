#pragma once

#include <QImage>
#include <QWidget>

// The desktop art's view: the cover drawn turned in perspective, as if standing on the desk,
// the far edge shorter than the near one. Which side is near follows the quarter of the screen
// the art window stands in (`screenCorner`: 0 top-left, 1 top-right, 2 bottom-left,
// 3 bottom-right). Main thread only.
class VLSkewedImageView : public QWidget
{
    Q_OBJECT
public:
    explicit VLSkewedImageView(QWidget* parent = nullptr);

    // Outlets.
    QWidget* controlPanel = nullptr;
    QWidget* textWin = nullptr;

    void setImage(const QImage& image);
    QImage image() const { return mImage; }
    bool hasImage() const { return !mImage.isNull(); }
    int screenCorner() const { return mScreenCorner; }
    void setScreenCorner(int corner);
    // The rectangle the cover is drawn in, in view coordinates.
    QRectF coverRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage mImage;
    int mScreenCorner = 3;
    int bLeft = 0;
    int bRight = 0;
    int tLeft = 0;
    int tRight = 0;
};
