#pragma once

#include <QScrollBar>
#include <QString>

// The skinned vertical scroll bar: an arrow at each end, between them the slot (top cap, fill,
// bottom cap; the caps' "On" forms while the mouse is over it) and the knob (top cap, fill,
// bottom cap) sized by the visible part. An arrow scrolls a line and repeats while held; a
// press in the slot scrolls a page; the knob drags. Main thread only.
class VLScroller : public QScrollBar
{
    Q_OBJECT
public:
    explicit VLScroller(QWidget* parent = nullptr);

    // The image names it draws.
    QString knobTop = QStringLiteral("scrollerTopCap.png");
    QString knobBottom = QStringLiteral("scrollerBottomCap.png");
    QString knobFill = QStringLiteral("scrollerFill.png");
    QString slotTop = QStringLiteral("trackTopCap.png");
    QString slotBottom = QStringLiteral("trackBottomCap.png");
    QString slotFill = QStringLiteral("trackFill.png");
    QString slotTopOn = QStringLiteral("trackTopCapOn.png");
    QString slotBottomOn = QStringLiteral("trackBottomCapOn.png");
    QString arrowUp = QStringLiteral("topArrow.png");
    QString arrowDown = QStringLiteral("bottomArrow.png");
    QString arrowUpOn = QStringLiteral("topArrowOn.png");
    QString arrowDownOn = QStringLiteral("bottomArrowOn.png");

    static constexpr int kWidth = 15;
    static constexpr int kArrowHeight = 16;
    static constexpr int kMinimumKnob = 20;

    QSize sizeHint() const override { return QSize(kWidth, 100); }
    QRect slotRect() const;
    QRect knobRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    enum class Part { None, ArrowUp, ArrowDown, Knob, Slot };
    void drawVertical(QPainter& painter, const QRect& rect, const QString& top, const QString& fill,
                      const QString& bottom) const;

    Part mPressed = Part::None;
    bool mHovered = false;
    int mGrabOffset = 0;
};
