#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

// A text of the desktop art: bold system font of the size given by the field's tag,
// right-aligned (left-aligned after setLeftAlign(true)), cut with an ellipsis, drawn black and
// then white, each with a black shadow blurred by 3 points and cast 2 points down and right, on a
// clear background. Main thread only.
class VLDesktopTextField : public QWidget
{
    Q_OBJECT
public:
    explicit VLDesktopTextField(int tag, QWidget* parent = nullptr);

    void setStringValue(const QString& text);
    QString stringValue() const { return mText; }
    void setLeftAlign(bool leftAligned);
    bool leftAligned() const { return mLeftAligned; }
    int tag() const { return mTag; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The text's shadow for the field's size, blurred once per text.
    QImage textShadow(const QString& text, const QRect& box, Qt::Alignment align,
                      qreal scale) const;

    QString mText;
    QString mShadowText;
    QImage mShadow;
    int mTag;
    bool mLeftAligned = false;
};
