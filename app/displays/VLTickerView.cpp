/*
 * Shows one line of text and scrolls it as a repeating band when it is wider than the widget.
 * setStringValue measures the text; one that is too wide gets a separator and a second copy before
 * the timer starts. Each step lowers mOffset, which paintEvent takes as the text's left edge.
 * Resizing or showing the view again recovers the plain text from the band and fits it anew.
 */
#include "VLTickerView.h"

#include "controls/VLSlider.h"
#include "time/VLClock.h"
#include "time/VLTimer.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

VLTickerView::VLTickerView(VLClock& clock, QWidget* parent) : QWidget(parent), mClock(clock)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setFont(standardAttributes().font);
}

VLTickerView::~VLTickerView()
{
    // The timer callbacks capture this, so the timer must be invalidated before the view goes.
    stopAnimation();
}

VLTickerView::Attributes VLTickerView::standardAttributes()
{
    QFont font = QApplication::font();
    font.setPixelSize(11);
    return {font, QColor(215, 215, 218)};
}

void VLTickerView::setStringValue(const QString& text)
{
    stopAnimation();
    mText = text;
    const QFontMetricsF metrics(font());
    mWidth = metrics.horizontalAdvance(text);
    if (width() >= mWidth) {
        update();
        return;
    }
    const QString tail = kSeparator + text;
    // One cycle is the separator plus one text: with a text 200 wide and a separator 30 wide, the
    // second copy starts at 230. At offset -230 it stands where the first began, so the jump back
    // to 0 does not show.
    mWidth = metrics.horizontalAdvance(tail);
    appendString(tail);
    startAnimation();
}

void VLTickerView::appendString(const QString& text)
{
    mText += text;
    update();
}

void VLTickerView::startAnimation()
{
    if (mTimer)
        return;
    // The first step comes after the pause; the steps then repeat every 0.05 s.
    mTimer = mClock.scheduledTimer(kPause, false, [this](VLTimer&) {
        // Takes the place of the one-shot pause timer in mTimer, so that stopAnimation can cancel
        // the scrolling too.
        mTimer = mClock.scheduledTimer(kStepInterval, true, [this](VLTimer&) { step(); });
        step();
    });
}

void VLTickerView::stopAnimation()
{
    if (mTimer) {
        mTimer->invalidate();
        mTimer.reset();
    }
    mOffset = 0;
    update();
}

void VLTickerView::step()
{
    mOffset -= 1.0;
    update();
    if (mOffset <= -mWidth) {
        // Stopping comes first: it empties mTimer, without which startAnimation would return at
        // once.
        stopAnimation();
        startAnimation();
    }
}

QString VLTickerView::leadingText() const
{
    const qsizetype band = mText.indexOf(kSeparator);
    return band < 0 ? mText : mText.left(band);
}

void VLTickerView::setTickerHidden(bool hidden)
{
    if (hidden)
        stopAnimation();
    else
        setStringValue(leadingText());
    setVisible(!hidden);
}

void VLTickerView::viewWillStartLiveResize()
{
    stopAnimation();
}

void VLTickerView::viewDidEndLiveResize()
{
    // Passing mText itself would double the band again at each resize.
    setStringValue(leadingText());
}

void VLTickerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Qt has no live resize: every change of width fits the text anew. A hidden ticker stays
    // still until it is shown.
    if (event->oldSize().width() == event->size().width() || isHidden() || mText.isEmpty())
        return;
    viewWillStartLiveResize();
    viewDidEndLiveResize();
}

void VLTickerView::paintEvent(QPaintEvent*)
{
    if (mText.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    // The text is drawn off screen so that the fade erases only its own pixels, not what is
    // already behind it.
    QImage layer(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font());
        const QFontMetricsF metrics(font());
        const double baseline = (height() - metrics.height()) / 2.0 + metrics.ascent();
        const QPointF origin(mOffset, baseline);
        painter.setPen(QColor(0, 0, 0, 110));
        painter.drawText(origin + QPointF(0, 1), mText);
        painter.setPen(standardAttributes().color);
        painter.drawText(origin, mText);
        // A scrolling text fades out at the edges it runs across instead of being cut off.
        if (mWidth > width()) {
            painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            // At most a quarter of the width fades on each side, which keeps the gradient stops in
            // order: width 40 gives 10, with stops at 0.25 and 0.75.
            const double edge = std::min(kEdgeFade, width() / 4.0);
            QLinearGradient mask(0, 0, width(), 0);
            // At offset 0 the left edge stays opaque, so the first letters are readable during the
            // pause.
            mask.setColorAt(0, QColor(0, 0, 0, mOffset < 0 ? 0 : 255));
            mask.setColorAt(edge / width(), Qt::black);
            mask.setColorAt(1 - edge / width(), Qt::black);
            mask.setColorAt(1, Qt::transparent);
            painter.fillRect(rect(), mask);
        }
    }
    QPainter(this).drawImage(0, 0, layer);
}

void VLTickerView::forwardToSlider(QMouseEvent* event)
{
    if (!nowPlayingSlider)
        return;
    const QPointF local = nowPlayingSlider->mapFromGlobal(event->globalPosition());
    // The copy carries the position in the slider's coordinates; sendEvent delivers it before
    // returning, so it can live on the stack.
    QMouseEvent copy(event->type(), local, event->globalPosition(), event->button(),
                     event->buttons(), event->modifiers());
    QApplication::sendEvent(nowPlayingSlider, &copy);
}

void VLTickerView::mousePressEvent(QMouseEvent* event)
{
    forwardToSlider(event);
}

void VLTickerView::mouseMoveEvent(QMouseEvent* event)
{
    forwardToSlider(event);
}

void VLTickerView::mouseReleaseEvent(QMouseEvent* event)
{
    forwardToSlider(event);
}
