#pragma once

#include <QAbstractButton>
#include <QString>

class VLNotificationCenter;

// A press-and-hold transport button (rewind or fast-forward): pressing it posts
// "startScanTimer" and releasing it "stopScanTimer", both with "back" for tag 0 and "next" for
// any other tag; the main controller turns a short press into a skip and a long one into a scan.
// It draws its image, or its alternate image while pressed. Main thread only.
class VLScanButton : public QAbstractButton
{
    Q_OBJECT
public:
    // `center` outlives the button.
    VLScanButton(VLNotificationCenter& center, int tag, QString image, QString alternateImage,
                 QWidget* parent = nullptr);

    int tag() const { return mTag; }
    // "back" for tag 0, "next" otherwise.
    QString label() const;
    QSize sizeHint() const override { return QSize(28, 28); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    VLNotificationCenter& mCenter;
    int mTag;
    QString mImage;
    QString mAlternateImage;
    bool mTracking = false;
};
