/*
 * Lays a message with two buttons over the cover row while the row has nothing to show. Each
 * reload of the row runs refresh, which reads the row's data source, decides whether the view is
 * visible and picks the texts for an empty library, an empty playlist or a search without a match.
 * fitToWidthAndHeight then measures the text and drops the parts that don't fit, so it has to
 * follow each change of text or size. The buttons act through the QActions handed to setActions
 * and do nothing before that.
 */
#include "VLEmptyStateView.h"

#include "VLImageFlowView.h"
#include "library/VLDataManager.h"
#include "library/VLTrackMap.h"
#include "text/VLLocalized.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Three empty sleeves, the middle one in front, as the row would hold them.
class VLEmptySleeves : public QWidget
{
public:
    explicit VLEmptySleeves(QWidget* parent) : QWidget(parent) { setFixedSize(156, 74); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Draws a dashed outline with one vertical edge shortened at both ends: the right one for
        // a positive skew, the left one for a negative. At height 52 and skew 0.12, dy is 6.24 and
        // the right edge shrinks to 39.52. With skew 0 it is a plain rectangle. The fill has a
        // quarter of the outline's alpha.
        const auto sleeve = [&painter](const QRectF& frame, double skew, int alpha) {
            QPainterPath path;
            const double dy = frame.height() * skew;
            path.moveTo(frame.left(), frame.top() + (skew > 0 ? 0 : -dy));
            path.lineTo(frame.right(), frame.top() + (skew > 0 ? dy : 0));
            path.lineTo(frame.right(), frame.bottom() - (skew > 0 ? dy : 0));
            path.lineTo(frame.left(), frame.bottom() + (skew > 0 ? 0 : dy));
            path.closeSubpath();
            painter.setBrush(QColor(255, 255, 255, alpha / 4));
            painter.setPen(QPen(QColor(255, 255, 255, alpha), 1.2, Qt::DashLine));
            painter.drawPath(path);
        };
        sleeve(QRectF(8.5, 14.5, 40, 52), 0.12, 70);
        sleeve(QRectF(107.5, 14.5, 40, 52), -0.12, 70);
        // Drawn after the side sleeves because it overlaps each of them by 3 pixels: 45.5 to 48.5
        // on the left, 107.5 to 110.5 on the right.
        const QRectF front(45.5, 4.5, 65, 65);
        sleeve(front, 0, 140);
        // A note in the front sleeve.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 150));
        // The other parts of the note are placed from the head's centre, here (78, 37) + (-6, 12)
        // = (72, 49). The stem's right edge is at 4.5 + 2.2 = 6.7, where the flag starts and ends.
        const QPointF head = front.center() + QPointF(-6, 12);
        painter.drawEllipse(head, 6.5, 5);
        painter.drawRect(QRectF(head.x() + 4.5, head.y() - 27, 2.2, 27));
        QPainterPath flag;
        flag.moveTo(head.x() + 6.7, head.y() - 27);
        flag.cubicTo(head.x() + 9, head.y() - 20, head.x() + 18, head.y() - 20, head.x() + 14,
                     head.y() - 10);
        flag.cubicTo(head.x() + 15, head.y() - 16, head.x() + 10, head.y() - 18, head.x() + 6.7,
                     head.y() - 20);
        painter.drawPath(flag);
    }
};

QPushButton* makeButton(const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    // The cover row keeps the keyboard (type-to-search, the arrows); the shortcuts are named
    // below the buttons.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumWidth(128);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { color: rgb(235,235,240); background: rgba(255,255,255,22);"
        " border: 1px solid rgba(255,255,255,70); border-radius: 5px; padding: 6px 16px;"
        " font-size: 12px; }"
        "QPushButton:hover { background: rgba(255,255,255,40); }"
        "QPushButton:pressed { background: rgba(255,255,255,64); }"
        "QPushButton:disabled { color: rgb(110,110,115); border-color: rgba(255,255,255,30); }"));
    return button;
}

} // namespace

// The row is the parent, so it owns this view and must exist first; the labels, buttons and
// picture belong to this view in turn.
VLEmptyStateView::VLEmptyStateView(VLImageFlowView* flow)
    : QWidget(flow), mFlow(flow), mPicture(new VLEmptySleeves(this)),
      mTitle(new QLabel(VLLocalized("No albums yet"), this)), mText(new QLabel(this)),
      mHint(new QLabel(VLLocalized("Ctrl+O opens a library, Ctrl+Shift+O adds music"), this)),
      mOpenLibrary(makeButton(VLLocalized("Open Library..."), this)),
      mAddMusic(makeButton(VLLocalized("Add Music..."), this))
{
    setObjectName(QStringLiteral("emptyState"));
    mTitle->setObjectName(QStringLiteral("emptyStateTitle"));
    mTitle->setStyleSheet(QStringLiteral("color: rgb(240,240,245); font-size: 18px;"
                                         " font-weight: bold;"));
    mText->setObjectName(QStringLiteral("emptyStateText"));
    mText->setWordWrap(true);
    mText->setStyleSheet(QStringLiteral("color: rgb(165,165,172); font-size: 12px;"));
    mHint->setWordWrap(true);
    mHint->setStyleSheet(QStringLiteral("color: rgb(115,115,122); font-size: 11px;"));
    for (QLabel* label : {mTitle, mText, mHint})
        label->setAlignment(Qt::AlignHCenter);
    mOpenLibrary->setToolTip(VLLocalized(
        "Choose an iTunes library file (iTunes Music Library.xml) and show its albums"));
    mAddMusic->setToolTip(VLLocalized("Choose a folder of music to add to the library"));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch();
    buttons->addWidget(mOpenLibrary);
    buttons->addWidget(mAddMusic);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(0);
    // The stretches of 3 here and 4 at the end share the spare height, which puts the message a
    // little above the middle: of 70 spare pixels, 30 go above and 40 below.
    layout->addStretch(3);
    layout->addWidget(mPicture, 0, Qt::AlignHCenter);
    layout->addSpacing(18);
    layout->addWidget(mTitle);
    layout->addSpacing(8);
    layout->addWidget(mText, 0, Qt::AlignHCenter);
    layout->addSpacing(18);
    layout->addLayout(buttons);
    layout->addSpacing(10);
    layout->addWidget(mHint);
    layout->addStretch(4);

    // The view copies the row's geometry itself, now and on each resize. The first fit is made
    // here because refresh returns before its own when the row has items.
    flow->installEventFilter(this);
    setGeometry(flow->rect());
    fitToWidthAndHeight();
    connect(flow, &VLImageFlowView::didReloadData, this, &VLEmptyStateView::refresh);
    refresh();
}

void VLEmptyStateView::setActions(QAction* openLibrary, QAction* addToLibrary)
{
    bind(mOpenLibrary, openLibrary);
    bind(mAddMusic, addToLibrary);
}

void VLEmptyStateView::bind(QPushButton* button, QAction* action)
{
    button->disconnect();
    if (!action)
        return;
    // QAction::changed reports later changes only, so the present state is copied first.
    button->setEnabled(action->isEnabled());
    // The action is the context of the connection, so the lambda can't run once the action is
    // destroyed.
    connect(button, &QPushButton::clicked, action, [action] { action->trigger(); });
    connect(action, &QAction::changed, button,
            [button, action] { button->setEnabled(action->isEnabled()); });
}

void VLEmptyStateView::refresh()
{
    const VLDataManager* data = mFlow->dataSource();
    // Without a data source, or while it is syncing, the view stays hidden even if the row has no
    // items.
    const bool empty = data && data->numberOfItemsInImageFlow() == 0 && !data->isSyncing();
    setVisible(empty);
    if (!empty)
        return;
    // The row can be empty while the data source still has albums, when the chosen playlist or the
    // search leaves none of them. The two cases get different texts, and the buttons appear only
    // in the first.
    const bool noAlbum = data->imageFlowItems().isEmpty();
    // The library's way in only while it has no album; otherwise the way back to the albums.
    for (QWidget* way : {static_cast<QWidget*>(mOpenLibrary), static_cast<QWidget*>(mAddMusic)})
        way->setVisible(noAlbum);
    // An empty hint also tells fitToWidthAndHeight to hide the label, whatever the height.
    mHint->setText(noAlbum ? VLLocalized("Ctrl+O opens a library, Ctrl+Shift+O adds music")
                           : QString());
    if (!noAlbum) {
        // Keeps the title short: 30 characters are shown whole, while 31 become 29 and an
        // ellipsis.
        const QString typed =
            mSearchText.size() > 30 ? mSearchText.left(29) + QChar(0x2026) : mSearchText;
        // With no search text, the playlist is taken as the reason for the empty row.
        mTitle->setText(mSearchText.isEmpty()
                            ? VLLocalized("No albums in this playlist")
                            : VLLocalized("No album matches \u201c%1\u201d").arg(typed));
        mText->setText(mSearchText.isEmpty()
                           ? VLLocalized("Choose another playlist in the title bar.")
                           : VLLocalized("Nothing in the albums' titles, artists, track names, "
                                         "genres or composers contains it. Backspace takes "
                                         "back the last character, Escape clears the search."));
        fitToWidthAndHeight();
        return;
    }
    mTitle->setText(VLLocalized("No albums yet"));
    // A missing track map counts as no tracks, which leads to the text for an empty library.
    const qsizetype tracks = data->trackMap() ? data->trackMap()->size() : 0;
    // The English locale groups the digits, so 12345 tracks read as "12,345 tracks".
    const QString count =
        tracks == 1 ? VLLocalized("one track")
                    : VLLocalized("%1 tracks").arg(QLocale(QLocale::English).toString(tracks));
    // Tracks that make no album: untagged files (no album, no artist), streams.
    mText->setText(tracks == 0
                       ? VLLocalized("Open an iTunes library file (from this computer or copied "
                                     "from another one), or add the folders that hold your "
                                     "music. The albums show here as soon as they are in the "
                                     "library.")
                       : VLLocalized("The library holds %1, but none of them makes an album: a "
                                     "track needs an album or artist name and a file. Add music "
                                     "whose files carry their tags, or open an iTunes library "
                                     "file.")
                             .arg(count));
    fitToWidthAndHeight();
}

void VLEmptyStateView::fitToWidthAndHeight()
{
    // The wrapped text's height follows from its width and its font (the layout would keep the
    // height it had).
    const int textWidth = qBound(120, width() - 48, 380);
    // A style sheet's font takes effect when the label is polished; measured earlier, the text
    // would get the height of the default font.
    mText->ensurePolished();
    // The height of 10000 is only room to wrap in; the rectangle returned is as tall as the lines
    // need.
    const QRect lines = mText->fontMetrics().boundingRect(
        QRect(0, 0, textWidth, 10000), Qt::TextWordWrap | Qt::AlignHCenter, mText->text());
    mText->setFixedSize(textWidth, lines.height() + 2);
    const int h = height();
    // The picture gives way first, then the hint: at a height of 250 only the picture is hidden,
    // at 200 both are. The title, the text and the buttons are not affected by the height.
    mPicture->setVisible(h >= 300);
    mHint->setVisible(h >= 210 && !mHint->text().isEmpty());
}

bool VLEmptyStateView::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends the resize event after the new geometry is set, so rect() is already the new size.
    // This runs while the view is hidden too, so it has the right size when it appears. The event
    // goes on to the row.
    if (watched == mFlow && event->type() == QEvent::Resize) {
        setGeometry(mFlow->rect());
        fitToWidthAndHeight();
    }
    return QWidget::eventFilter(watched, event);
}

void VLEmptyStateView::paintEvent(QPaintEvent*)
{
    // The cover row's own background shows through; a soft light behind the message.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The radius follows the longer side: 360 pixels for a view of 800 by 300. Beyond it the
    // gradient continues its last colour, which is fully transparent.
    QRadialGradient glow(rect().center(), qMax(width(), height()) * 0.45);
    glow.setColorAt(0, QColor(255, 255, 255, 14));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillRect(rect(), glow);
}
