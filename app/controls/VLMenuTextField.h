#pragma once

#include <QString>
#include <QWidget>

// A text of the status pop-up: centred, bold system font of the size given by the field's tag,
// drawn light with a faint highlight under it. Main thread only.
class VLMenuTextField : public QWidget
{
    Q_OBJECT
public:
    explicit VLMenuTextField(int tag, QWidget* parent = nullptr);

    void setStringValue(const QString& text);
    QString stringValue() const { return mText; }
    int tag() const { return mTag; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString mText;
    int mTag;
};
