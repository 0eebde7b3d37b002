#include "VLSkewedImageView.h"

#include <QPainter>
#include <QPolygonF>
#include <QTransform>

VLSkewedImageView::VLSkewedImageView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setScreenCorner(3);
}

void VLSkewedImageView::setImage(const QImage& image)
{
    mImage = image;
    update();
}

void VLSkewedImageView::setScreenCorner(int corner)
{
    mScreenCorner = qBound(0, corner, 3);
    // Art on the left half turns its right edge away; on the right half its left edge.
    const bool left = mScreenCorner == 0 || mScreenCorner == 2;
    const int skew = 12;
    bLeft = left ? 0 : skew;
    tLeft = left ? 0 : skew;
    bRight = left ? skew : 0;
    tRight = left ? skew : 0;
    update();
}

QRectF VLSkewedImageView::coverRect() const
{
    const double side = qMin(width(), height()) * 0.92;
    return QRectF((width() - side) / 2, (height() - side) / 2, side, side);
}

void VLSkewedImageView::paintEvent(QPaintEvent*)
{
    if (mImage.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF r = coverRect();
    // The image (with its reflection, when it has one) keeps its proportions inside the width.
    const double h = r.width() * mImage.height() / qMax(1, mImage.width());
    const QRectF target(r.x(), r.y(), r.width(), qMin(h, double(height()) - r.y()));
    QPolygonF quad;
    quad << QPointF(target.left(), target.top() + tLeft)
         << QPointF(target.right(), target.top() + tRight)
         << QPointF(target.right(), target.bottom() - bRight)
         << QPointF(target.left(), target.bottom() - bLeft);
    QTransform transform;
    QPolygonF source;
    source << QPointF(0, 0) << QPointF(mImage.width(), 0)
           << QPointF(mImage.width(), mImage.height()) << QPointF(0, mImage.height());
    if (!QTransform::quadToQuad(source, quad, transform))
        return;
    painter.setTransform(transform);
    painter.drawImage(QPointF(0, 0), mImage);
}
