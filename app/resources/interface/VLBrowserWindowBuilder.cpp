/*
 * Builds the browser window and wires it to the main controller. The content view holds a splitter
 * with the covers and the track list, and below it the now-playing bar; the title bar's controls
 * go into the window's own title bar view. Widgets belong to their parent widgets, while the
 * controller gets plain pointers to them. User actions travel from a widget's signal to a
 * controller method, and the controller reaches the widgets through those pointers. The controller
 * must therefore exist before the build, and its awakening must come after it.
 */
#include "VLMainInterface.h"
#include "browser/VLBrowserWindow.h"
#include "browser/VLEmptyStateView.h"
#include "browser/VLImageFlowView.h"
#include "browser/VLNowPlayingBox.h"
#include "browser/VLSplitView.h"
#include "browser/VLTitleBarView.h"
#include "browser/VLTrackListModel.h"
#include "controls/TransparentTableView.h"
#include "controls/VLMenuItems.h"
#include "controls/VLMuteButton.h"
#include "controls/VLPopUpButton.h"
#include "controls/VLProgBarSlider.h"
#include "controls/VLSegmentedControl.h"
#include "controls/VLSlider.h"
#include "controls/VLWindowButton.h"
#include "core/VLMainController.h"
#include "displays/VLTickerView.h"
#include "images/VLImages.h"
#include "notifications/VLNotificationCenter.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QSizeGrip>
#include <QTextEdit>
#include <QToolButton>

namespace
{

// The window's resize corner: three short diagonal lines.
class VLResizeCorner : public QSizeGrip
{
public:
    explicit VLResizeCorner(QWidget* parent) : QSizeGrip(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(255, 255, 255, 60), 1));
        for (int i = 0; i < 3; ++i) {
            // In the 12 x 12 corner, d is 3, 7 and 11, so the lines run from (9,11) to (11,9),
            // from (5,11) to (11,5) and from (1,11) to (11,1).
            const int d = 3 + i * 4;
            painter.drawLine(width() - d, height() - 1, width() - 1, height() - d);
        }
    }
};

// The now-playing bar's artwork thumbnail: the picture in a thin frame.
class VLArtworkButton : public QToolButton
{
public:
    explicit VLArtworkButton(QWidget* parent) : QToolButton(parent)
    {
        setFocusPolicy(Qt::NoFocus);
        setAutoRaise(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // The half-pixel inset puts the one-pixel outline on pixel centres, so it stays sharp
        // under antialiasing. A 24 x 24 button gives a frame from 0.5 to 23.5.
        const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(10, 10, 12));
        painter.drawRoundedRect(frame, 2, 2);
        // The pixmap is requested in device pixels, 48 x 48 for a 24 x 24 button at ratio 2, and
        // then drawn into the 22 x 22 area inside the frame. Without an icon the dark plate stays
        // visible.
        if (!icon().isNull())
            painter.drawPixmap(rect().adjusted(1, 1, -1, -1),
                               icon().pixmap(size() * devicePixelRatioF()));
        // The outline is drawn after the picture so that the picture's square corners can't cover
        // it.
        painter.setPen(QColor(255, 255, 255, 40));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame, 2, 2);
    }
};

} // namespace

void VLMainInterface::buildBrowserWindow()
{
    VLMainController& c = *mController;
    // Without a primary screen the rectangle stays at the origin; otherwise only its position
    // changes, not its size.
    QRect content(0, 0, 860, 480);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        content.moveCenter(screen->availableGeometry().center());
    mBrowserWindow = std::make_unique<VLBrowserWindow>(content);
    VLBrowserWindow* window = mBrowserWindow.get();
    window->setWindowTitle(QStringLiteral("Vellicor"));
    window->delegate = &c;
    window->clock = &mPlatform.clock;
    c.mainWin = window;
    VLAutoresizingView* view = window->contentView();
    // The coordinates below are worked out once for this starting size. Later size changes are
    // left to the autoresizing masks and the splitter.
    const int w = view->width();
    const int h = view->height();
    const int bar = VLNowPlayingBox::kHeight;

    // The split view: covers on the left, the track list on the right.
    auto* split = new VLSplitView(view);
    // The splitter ends at h - bar, exactly where the now-playing bar begins, so the two neither
    // overlap nor leave a gap.
    split->setGeometry(0, 0, w, h - bar);
    view->setAutoresizingMask(split,
                              VLAutoresizingView::WidthSizable | VLAutoresizingView::HeightSizable);
    auto* flow = new VLImageFlowView(mPlatform, split);
    flow->mainController = &c;
    split->addWidget(flow);
    split->imageFlowView = flow;
    split->clock = &mPlatform.clock;
    auto* table = new TransparentTableView(split);
    split->addWidget(table);
    // Index 0 is the cover flow because it was added before the table. Extra width goes to the
    // covers; swapping the two addWidget calls would give it to the list.
    split->setStretchFactor(0, 1);
    const QStringList identifiers = VLTrackListModel::columnIdentifiers();
    for (int i = 0; i < identifiers.size(); ++i)
        table->setColumnIdentifier(i, identifiers[i]);
    table->setModel(c.trackListModel());
    table->setMenuHandler([&c](QMouseEvent* event) { c.showMenu(event); });
    // The call for the whole header comes first, since it would overwrite the stretch mode of
    // column 2. The call for one column needs that column to exist, so the model is set before it.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // Columns 0, 1 and 3 keep 26 + 20 + 48 = 94 pixels, and column 2 stretches into the remaining
    // width.
    table->setColumnWidth(0, 26);
    table->setColumnWidth(1, 20);
    table->setColumnWidth(3, 48);
    table->setIconSize(QSize(12, 12));
    QFont listFont = table->font();
    listFont.setPixelSize(11);
    table->setFont(listFont);
    c.splitView = split;
    c.imageFlowView = flow;
    c.tableView = table;
    window->imageFlowView = flow;
    // Over the row while the library has no album; its buttons are the menus' items.
    window->emptyStateView = new VLEmptyStateView(flow);

    // The lyrics panel: a dark veil holding the lyrics' scroll view, kept hidden in the cover-flow
    // view until it covers the row.
    auto* lyricsPanel = new QWidget(flow);
    // The style sheet selects the panel by this name, so the veil's background applies to the
    // panel and isn't inherited by the scroll view and the text inside it.
    lyricsPanel->setObjectName(QStringLiteral("lyricsPanel"));
    lyricsPanel->setAttribute(Qt::WA_StyledBackground);
    lyricsPanel->setStyleSheet(QStringLiteral("#lyricsPanel { background: rgba(10,10,12,242); }"));
    auto* lyricsLayout = new QHBoxLayout(lyricsPanel);
    lyricsLayout->setContentsMargins(20, 16, 20, 16);
    auto* lyricsScroll = new QScrollArea(lyricsPanel);
    lyricsScroll->setFrameShape(QFrame::NoFrame);
    // With side margins of 20, a panel wider than 520 pixels leaves spare room, and the layout
    // centres the text column in it.
    lyricsScroll->setMaximumWidth(480);
    lyricsScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    lyricsLayout->addWidget(lyricsScroll);
    auto* lyrics = new QTextEdit;
    // The text view is created without a parent; setWidget hands its ownership to the scroll area.
    lyricsScroll->setWidget(lyrics);
    lyricsScroll->setWidgetResizable(true);
    lyricsScroll->viewport()->setAutoFillBackground(false);
    // The explicit hide matters: Qt shows child widgets together with their parent unless they
    // were hidden by a call.
    lyricsPanel->hide();
    c.scrollView = lyricsScroll;
    c.lyricsView = lyrics;
    auto* imageView = new QLabel(view);
    imageView->hide();
    c.imageView = imageView;

    // Title bar: playlist pop-up, full-screen, clear-search and lyrics buttons, search title.
    VLTitleBarView* titleBar = window->titleBarView();
    auto* popup = new VLPopUpButton(titleBar);
    // The notification carries the pop-up itself as its object, so an observer can tell which
    // pop-up is about to open.
    popup->setWillPopUpHandler([center = &mPlatform.center, popup] {
        center->post(VLPopUpButtonWillPopUpNotification(), QVariant::fromValue<QObject*>(popup));
    });
    // The controller is the context object here and in the connections below, so Qt drops them
    // when it is destroyed. The interface's destructor destroys it while this window still exists.
    QObject::connect(popup, &VLPopUpButton::itemSelected, &c,
                     [&c](int index) { c.popUpMenuItemSelected(index); });
    c.popup = popup;
    auto* fullScreen = new VLWindowButton(QStringLiteral("fullscreen.png"),
                                          QStringLiteral("fullscreenOn.png"), titleBar);
    fullScreen->setToolTip(QObject::tr("Full Screen"));
    QObject::connect(fullScreen, &QAbstractButton::clicked, flow,
                     &VLImageFlowView::toggleFullScreen);
    c.fullScreenButton = fullScreen;
    auto* snapback = new VLWindowButton(QStringLiteral("snapback.png"),
                                        QStringLiteral("snapbackOn.png"), titleBar);
    QObject::connect(snapback, &QAbstractButton::clicked, &c, [&c] { c.clearSearchString(); });
    c.snapback = snapback;
    auto* lyricsButton = new VLWindowButton(QStringLiteral("lyricsIcon.png"), QString(), titleBar);
    c.lyricsButton = lyricsButton;
    auto* titleField = new QLabel(titleBar);
    titleField->setGeometry(0, 0, 300, 16);
    titleField->setStyleSheet(QStringLiteral("color: rgb(170,170,175); font-size: 11px;"));
    c.windowTitleField = titleField;

    // The now-playing bar.
    auto* box = new VLNowPlayingBox(view);
    box->setGeometry(0, h - bar, w, bar);
    view->setAutoresizingMask(box,
                              VLAutoresizingView::WidthSizable | VLAutoresizingView::MinYMargin);
    c.nowPlayingBox = box;

    auto* player =
        segmentedControl(box, 1,
                         {{QStringLiteral("buttonPreviousTrack.png"), QStringLiteral("back")},
                          {QStringLiteral("buttonPlay.png"), QStringLiteral("play")},
                          {QStringLiteral("buttonNextTrack.png"), QStringLiteral("next")}});
    // The size hint depends on the segments, so the width is taken after they are set. The
    // artwork, the position slider and the ticker are then placed from this right edge.
    player->setGeometry(8, 4, player->sizeHint().width(), 25);
    c.playerControl = player;

    auto* artwork = new VLArtworkButton(box);
    artwork->setGeometry(player->geometry().right() + 10, 4, 24, 24);
    c.nowPlayingButton = artwork;

    // QRect::right() is the last pixel inside the rectangle, so adding 9 leaves a gap of 8 pixels.
    const int lcdLeft = artwork->geometry().right() + 9;
    // Width kept free at the right for the mode control, the mute button and the volume slider.
    // With w = 860 the position slider ends at 624 and the mode control starts at 636.
    const int rightBlock = 236;
    auto* position = new VLProgBarSlider(box);
    position->setGeometry(lcdLeft, 4, w - lcdLeft - rightBlock, 24);
    // An empty range and the disabled state keep the user from seeking before the slider has been
    // given a track's range.
    position->setRange(0, 0);
    position->setEnabled(false);
    // Seeking on release sends one position per drag, not one for each step of the handle.
    QObject::connect(position, &QSlider::sliderReleased, &c,
                     [&c, position] { c.setPlayerPosition(position->value()); });
    box->setAutoresizingMask(position, VLAutoresizingView::WidthSizable);
    c.nowPlayingSlider = position;
    auto* ticker = new VLTickerView(mPlatform.clock, box);
    // The ticker lies over the position slider. It leaves 18 pixels at the left for the lyrics
    // icon, which ends at 15, and 78 - 18 = 60 at the right for the remaining time.
    ticker->setGeometry(lcdLeft + 18, 4, position->width() - 78, 24);
    ticker->nowPlayingSlider = position;
    box->setAutoresizingMask(ticker, VLAutoresizingView::WidthSizable);
    c.tickerView = ticker;
    window->tickerView = ticker;
    auto* remaining = new QLabel(QStringLiteral("--:--"), box);
    remaining->setGeometry(position->geometry().right() - 56, 4, 50, 24);
    remaining->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    remaining->setStyleSheet(QStringLiteral("color: rgb(150,150,156); font-size: 11px;"));
    // The label covers part of the position slider; letting mouse events through keeps that part
    // usable.
    remaining->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setAutoresizingMask(remaining, VLAutoresizingView::MinXMargin);
    c.nowPlayingRemaining = remaining;

    auto* mode =
        segmentedControl(box, 2,
                         {{QStringLiteral("buttonShuffleOff.png"), QStringLiteral("shuffle")},
                          {QStringLiteral("buttonRepeatOff.png"), QStringLiteral("repeat")},
                          {QStringLiteral("buttonInfo.png"), QStringLiteral("info")}});
    // The width of the third segment is set before the size hint is read, otherwise the geometry
    // below would use the old width.
    mode->setSegmentWidth(2, 30);
    mode->setGeometry(w - rightBlock + 12, 4, mode->sizeHint().width(), 25);
    box->setAutoresizingMask(mode, VLAutoresizingView::MinXMargin);
    c.modeControl = mode;

    auto* mute = new VLMuteButton(box);
    mute->setGeometry(mode->geometry().right() + 10, 8, 18, 16);
    box->setAutoresizingMask(mute, VLAutoresizingView::MinXMargin);
    QObject::connect(mute, &QAbstractButton::clicked, &c, [&c] { c.mute(); });
    c.bMute = mute;
    auto* volume = new VLSlider(box);
    volume->setRange(0, 100);
    // The slider ends 24 pixels before the bar's right edge: with w = 860 and the mute button's
    // right at 780 it starts at 786, is 50 wide and ends at 836. The resize corner starts at 848.
    volume->setGeometry(mute->geometry().right() + 6, 8, w - mute->geometry().right() - 30, 16);
    box->setAutoresizingMask(volume, VLAutoresizingView::MinXMargin);
    // sliderMoved comes from dragging, so a volume set on the idle slider by setValue doesn't
    // return to the controller as a new command.
    QObject::connect(volume, &QSlider::sliderMoved, &c,
                     [&c](int value) { c.sliderChanged(value); });
    c.slider = volume;

    auto* lyricsIcon = new QLabel(box);
    lyricsIcon->setPixmap(VLImages::pixmapNamed(QStringLiteral("lyricsIcon.png")));
    lyricsIcon->setGeometry(lcdLeft + 3, 10, 12, 12);
    lyricsIcon->setScaledContents(true);
    lyricsIcon->hide();
    c.lyricsIcon = lyricsIcon;

    auto* corner = new VLResizeCorner(box);
    // A size grip resizes its top-level window, so it works from inside the bar. Both flexible
    // margins keep it in the bottom right corner.
    corner->setGeometry(w - 12, bar - 12, 12, 12);
    box->setAutoresizingMask(corner,
                             VLAutoresizingView::MinXMargin | VLAutoresizingView::MinYMargin);
}
