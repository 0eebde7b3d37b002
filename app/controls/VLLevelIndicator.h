#pragma once

#include <QString>
#include <QWidget>

// A rating-style level indicator: `slotCount` slots, the filled image in slots 0 to n - 1 (n = the
// value rounded, at least 0) and the empty image in the rest, each scaled to its slot. When
// editable, a click sets the value to the slot under the mouse (a click left of the first slot
// sets 0) and emits valueChanged. Main thread only.
class VLLevelIndicator : public QWidget
{
    Q_OBJECT
public:
    VLLevelIndicator(QString filledImage, QString emptyImage, int slotCount,
                     QWidget* parent = nullptr);

    double value() const { return mValue; }
    void setValue(double value);
    int maxValue() const { return mSlots; }
    void setEditable(bool editable) { mEditable = editable; }
    bool isEditable() const { return mEditable; }

    // The number of filled slots `value` shows.
    int filledSlots() const;

signals:
    void valueChanged(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString mFilled;
    QString mEmpty;
    int mSlots;
    double mValue = 0;
    bool mEditable = false;
};
