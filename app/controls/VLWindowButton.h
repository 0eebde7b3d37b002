#pragma once

#include <QAbstractButton>
#include <QString>

// A borderless image button of the browser's title bar (full screen, clear search, lyrics): its
// image, and its hover image while the mouse is over it. Main thread only.
class VLWindowButton : public QAbstractButton
{
    Q_OBJECT
public:
    VLWindowButton(QString image, QString hoverImage, QWidget* parent = nullptr);
    void setImages(QString image, QString hoverImage);
    QString image() const { return mImage; }
    QSize sizeHint() const override { return QSize(16, 16); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString mImage;
    QString mHoverImage;
    bool mHovered = false;
};
