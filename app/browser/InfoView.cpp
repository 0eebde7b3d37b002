/*
 * Draws two centred lines of text in one bold font. setTitleAndSubtitle stores both strings and
 * schedules a repaint, and paintEvent works out the layout afresh from the current width and
 * height, so a resize needs no extra step.
 */
#include "InfoView.h"

#include <QFontMetrics>
#include <QPainter>

namespace
{

// Centres of the two lines, measured from the bar's bottom edge.
constexpr int kTitleCentre = 60;
constexpr int kSubtitleCentre = 20;

} // namespace

InfoView::InfoView(const QRect& frame, QWidget* parent) : QWidget(parent)
{
    setGeometry(frame);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    mFont = QFont(QStringLiteral("Lucida Grande"));
    mFont.setStyleHint(QFont::SansSerif);
    mFont.setBold(true);
    mFont.setPixelSize(36);
}

void InfoView::setTitleAndSubtitle(const QString& title, const QString& subtitle)
{
    mTitle = title;
    mSubtitle = subtitle;
    update();
}

void InfoView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(mFont);
    const QFontMetrics metrics(mFont);
    const auto line = [&](const QString& text, int centre, const QColor& colour) {
        const QString shown = metrics.elidedText(text, Qt::ElideRight, width());
        // The box is placed by its centre, counted up from the bottom edge: in a view 100 high
        // with a line height of 44, the title's box starts at 100 - 60 - 22 = 18 and its centre is
        // at 40.
        const QRect box(0, height() - centre - metrics.height() / 2, width(), metrics.height());
        painter.setPen(colour);
        painter.drawText(box, Qt::AlignCenter, shown);
    };
    line(mSubtitle, kSubtitleCentre, QColor::fromRgbF(0.8f, 0.8f, 0.8f));
    line(mTitle, kTitleCentre, Qt::white);
}
