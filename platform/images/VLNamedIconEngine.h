#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QString>
#include <optional>

// The icon of one of the program's pictures (VLImages), decoded when it is first drawn or asked
// for a pixmap, not when it is made: a window full of icons (the preferences window's panes)
// costs no decoding and no memory until it is shown. Draws as an icon of both sizes of the
// picture would. Main (GUI) thread.
class VLNamedIconEngine : public QIconEngine
{
public:
    explicit VLNamedIconEngine(QString name);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;
    bool isNull() override;
    // Whether the picture has been decoded yet.
    bool isLoaded() const { return mIcon.has_value(); }

private:
    QIcon& icon();

    QString mName;
    std::optional<QIcon> mIcon; // both sizes, from the first use on
};
