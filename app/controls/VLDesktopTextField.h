#pragma once

#include <QString>
#include <QWidget>

// A text of the desktop art: bold system font of the size given by the field's tag,
// right-aligned (left-aligned after setLeftAlign(true)), cut with an ellipsis, drawn white over
// a black copy with a soft black shadow, on a clear background. Main thread only.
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
    QString mText;
    int mTag;
    bool mLeftAligned = false;
};
