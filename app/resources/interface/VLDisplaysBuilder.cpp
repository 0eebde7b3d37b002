/*
 * Builds the displays that live outside the browser window: the bezel, the floater, the desktop
 * art with its text window and control panel, and the content of the status pop-up. The interface
 * object owns the top-level widgets, their children belong to them, and the controller gets plain
 * pointers for showing the track and the player's state. Ratings, volume and player commands from
 * these displays go to the same controller methods, whichever display they come from. The desktop
 * art is awakened during the build, once its partner windows are linked, while the other awakening
 * steps run after the building is done.
 */
#include "VLMainInterface.h"
#include "controls/VLDeskSlider.h"
#include "controls/VLDesktopTextField.h"
#include "controls/VLLevelIndicatorGray.h"
#include "controls/VLMenuLevelIndicator.h"
#include "controls/VLMenuTextField.h"
#include "controls/VLMuteButton.h"
#include "controls/VLScanButton.h"
#include "controls/VLSegmentedControl.h"
#include "controls/VLSlider.h"
#include "controls/VLTransparentView.h"
#include "controls/VLVolumeIndicator.h"
#include "core/VLMainController.h"
#include "defaults/VLUserDefaults.h"
#include "displays/VLBezelView.h"
#include "displays/VLBezelWindow.h"
#include "displays/VLContentShape.h"
#include "displays/VLControlPanelView.h"
#include "displays/VLDeskController.h"
#include "displays/VLDesktopChildWindow.h"
#include "displays/VLDesktopWindow.h"
#include "displays/VLFloaterWindow.h"
#include "displays/VLMouseOverImageView.h"
#include "displays/VLMouseOverView.h"
#include "displays/VLSkewedImageView.h"
#include "images/VLImages.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace
{

// The font and the palette are copied, changed and set back, because the label returns them
// read-only. The colour goes into the WindowText role, which a label uses for its text.
QLabel* textLabel(QWidget* parent, const QRect& frame, int pixelSize, bool bold,
                  const QColor& color)
{
    auto* label = new QLabel(parent);
    label->setGeometry(frame);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// An icon showing `offImage` while its button is off and `onImage` while it is on.
QIcon twoStateIcon(const QString& offImage, const QString& onImage)
{
    // The button's checked state selects the picture, so setChecked alone is enough to switch it.
    QIcon icon;
    icon.addPixmap(VLImages::pixmapNamed(offImage), QIcon::Normal, QIcon::Off);
    icon.addPixmap(VLImages::pixmapNamed(onImage), QIcon::Normal, QIcon::On);
    return icon;
}

// The buttons are 28 wide and placed 28 apart without gaps: with the scan buttons the row starts
// at 6, 34, 62, 90, 118 and 146 and ends at 174. The slider follows at 178 and ends at 228 in the
// 236-wide panel.
QToolButton* deskButton(QWidget* parent, int x, const QString& image)
{
    auto* button = new QToolButton(parent);
    button->setGeometry(x, 8, 28, 28);
    button->setIcon(VLImages::iconNamed(image));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    return button;
}

} // namespace

// Needs the controller, and reads the defaults, so it must run after both are set up in the
// constructor.
void VLMainInterface::buildDisplays()
{
    VLMainController& c = *mController;

    // The bezel.
    mBezel = std::make_unique<VLBezelWindow>(QRect(0, 0, 200, 200), mPlatform.clock);
    auto* bezelView = new VLBezelView(mBezel.get());
    bezelView->setGeometry(0, 0, 200, 200);
    auto* bezelImage = new QLabel(bezelView);
    // The picture is centred, 36 + 128 + 36 = 200, and so is the level below it, 40 + 120 + 40 =
    // 200.
    bezelImage->setGeometry(36, 24, 128, 128);
    bezelImage->setScaledContents(true);
    auto* level = new VLVolumeIndicator(bezelView);
    level->setGeometry(40, 164, 120, 12);
    level->hide();
    c.OSD = mBezel.get();
    c.OSDImageView = bezelImage;
    c.bezelLevelIndicator = level;

    // The floater.
    mFloater = std::make_unique<VLFloaterWindow>(QRect(0, 0, 330, 96), mPlatform.clock,
                                                 mPlatform.defaults);
    VLFloaterWindow* floater = mFloater.get();
    auto* shadow = new VLControlPanelView(floater);
    // The background is created before the cover and the labels, so it lies beneath them; later
    // siblings are stacked on top.
    shadow->setGeometry(floater->rect());
    auto* cover = new QLabel(floater);
    cover->setGeometry(10, 10, 76, 76);
    cover->setScaledContents(true);
    floater->shadowView = shadow;
    floater->cover = cover;
    floater->tf1 = textLabel(floater, QRect(98, 12, 222, 20), 14, true, QColor(245, 245, 245));
    floater->tf2 = textLabel(floater, QRect(98, 33, 222, 18), 12, false, QColor(200, 200, 205));
    floater->tf3 = textLabel(floater, QRect(98, 51, 222, 18), 12, false, QColor(150, 150, 156));
    auto* rating = new VLLevelIndicatorGray(floater);
    rating->setGeometry(98, 73, 60, 12);
    floater->ratingIndicator = rating;
    // The indicator passes itself along, so one controller method serves the floater, the desktop
    // art and the status pop-up and can read the new value from the control that changed.
    QObject::connect(rating, &VLLevelIndicator::valueChanged, &c,
                     [&c, rating] { c.setTrackRating(rating); });
    auto* lock = new QPushButton(QObject::tr("Lock Position"), floater);
    // The button spans 58 to 82 vertically, over the album line and most of the rating, so it must
    // stay hidden while those are to be read.
    lock->setGeometry(98, 58, 120, 24);
    lock->hide();
    floater->button = lock;
    QObject::connect(lock, &QPushButton::clicked, floater, &VLFloaterWindow::lockPosition);
    floater->mainController = &c;
    c.floater = floater;
    c.floaterTrack = floater->tf1;
    c.floaterArtist = floater->tf2;
    c.floaterAlbum = floater->tf3;
    c.floaterRating = rating;
    c.floaterImage = cover;

    // The desktop art, its text window and its control panel. The art's base frame, placed for
    // its default size (1.5 times, 240 x 300) in the lower left; the window takes
    // "DeskArtFraction" times its size when the art view wakes, and stays on screen.
    QRect screen(0, 0, 1280, 800);
    // Without a primary screen the fixed rectangle above stands in, so the frame below can still
    // be computed.
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screen = primary->availableGeometry();
    // The offset of 340 is the default height of 300 plus a margin of 40, the same as at the left.
    // On the fallback screen bottom() is 799, so the frame's top is at 459.
    const QRect artFrame(screen.left() + 40, screen.bottom() - 340, 160, 200);
    mDeskWindow = std::make_unique<VLDesktopWindow>(artFrame, mPlatform.clock, mPlatform.defaults);
    auto* art = new VLSkewedImageView(mPlatform.defaults, mDeskWindow.get());
    art->setGeometry(mDeskWindow->rect());
    // Read once here as the text window's starting value; a later change of the setting doesn't
    // pass through this line.
    const bool movable = mPlatform.defaults.boolForKey(QStringLiteral("DeskArtMovable"));
    mDeskTextWindow = std::make_unique<VLDesktopChildWindow>(QRect(0, 0, 320, 96), movable);
    auto* info = new VLTransparentView(mDeskTextWindow.get());
    info->setGeometry(mDeskTextWindow->rect());
    // The three text rows and the rating take 4 to 28, 30 to 50, 52 to 72 and 76 to 88 of the
    // window's 96 pixels, so a larger font needs the rows below it moved.
    auto* track = new VLDesktopTextField(18, info);
    track->setGeometry(0, 4, 320, 24);
    auto* artist = new VLDesktopTextField(14, info);
    artist->setGeometry(0, 30, 320, 20);
    auto* album = new VLDesktopTextField(14, info);
    album->setGeometry(0, 52, 320, 20);
    auto* deskRating = new VLLevelIndicatorGray(info);
    deskRating->setGeometry(4, 76, 60, 12);
    // The art window, the text window and the art view refer to each other by plain pointers that
    // own nothing. The links must be in place before the art view is awakened below.
    mDeskWindow->textWindow = mDeskTextWindow.get();
    mDeskWindow->artView = art;
    mDeskTextWindow->artView = art;
    art->textWin = mDeskTextWindow.get();
    c.deskWin = mDeskWindow.get();
    c.deskView = art;
    c.deskTrackField = track;
    c.deskArtistField = artist;
    c.deskAlbumField = album;
    c.deskRatingLevelIndicator = deskRating;
    c.deskArtInfo = info;
    // Without a compositor the cover and the texts take the shape of what they draw.
    new VLContentShape(mDeskWindow.get(), mPlatform.clock);
    new VLContentShape(mDeskTextWindow.get(), mPlatform.clock);

    mDeskController =
        std::make_unique<VLDeskController>(QRect(0, 0, 236, 44), mPlatform.clock, mPlatform.center);
    auto* panel = new VLControlPanelView(mDeskController.get());
    panel->setGeometry(mDeskController->rect());
    // The scan buttons get the notification center instead of a connection to the controller here.
    // The number tells the two apart: 0 for rewind, 1 for fast forward.
    auto* rew = new VLScanButton(mPlatform.center, 0, QStringLiteral("deskControllerRew.png"),
                                 QString(), panel);
    rew->setGeometry(6, 8, 28, 28);
    auto* play = deskButton(panel, 34, QStringLiteral("deskControllerPlay.png"));
    // Replaces the single icon set by deskButton. The off state shows pause and the on state shows
    // play, so a checked button means that the play picture is visible, as it is at the start.
    play->setIcon(twoStateIcon(QStringLiteral("deskControllerPause.png"),
                               QStringLiteral("deskControllerPlay.png")));
    play->setCheckable(true);
    play->setChecked(true);
    auto* ff = new VLScanButton(mPlatform.center, 1, QStringLiteral("deskControllerFF.png"),
                                QString(), panel);
    ff->setGeometry(62, 8, 28, 28);
    auto* browser = deskButton(panel, 90, QStringLiteral("deskControllerBrowser.png"));
    auto* shuffle = deskButton(panel, 118, QStringLiteral("deskControllerShuffleOff.png"));
    shuffle->setIcon(twoStateIcon(QStringLiteral("deskControllerShuffleOff.png"),
                                  QStringLiteral("deskControllerShuffleOn.png")));
    shuffle->setCheckable(true);
    auto* repeat = deskButton(panel, 146, QStringLiteral("deskControllerRepeatNo.png"));
    auto* deskSlider = new VLDeskSlider(panel);
    deskSlider->setRange(0, 100);
    deskSlider->setGeometry(178, 14, 50, 16);
    // The buttons keep the state the controller gives them; a click only asks for the command.
    QObject::connect(play, &QAbstractButton::clicked, &c, [&c, play](bool checked) {
        // Qt has already toggled the button when clicked arrives: a click on the checked button
        // delivers false, and this line checks it again. It comes before the command so that it
        // can't overwrite a state the command itself sets. setChecked doesn't emit clicked, so
        // nothing loops.
        play->setChecked(!checked);
        c.playPause();
    });
    QObject::connect(shuffle, &QAbstractButton::clicked, &c, [&c, shuffle](bool checked) {
        shuffle->setChecked(!checked);
        c.toggleShuffle();
    });
    // The browser and repeat buttons aren't checkable, so a click changes no state that would have
    // to be put back.
    QObject::connect(browser, &QAbstractButton::clicked, &c, [&c] { c.toggleMain(); });
    QObject::connect(repeat, &QAbstractButton::clicked, &c, [&c] { c.cykleRepeatMode(); });
    QObject::connect(deskSlider, &QSlider::sliderMoved, &c,
                     [&c](int value) { c.sliderChanged(value); });
    // The panel is shared by the art view and the controller, and the interface object remains its
    // owner.
    art->controlPanel = mDeskController.get();
    c.controlPanel = mDeskController.get();
    c.deskControllerPlayButton = play;
    c.deskControllerShuffleButton = shuffle;
    c.deskControllerRepeatButton = repeat;
    c.deskSlider = deskSlider;
    // Runs after the text window and the control panel are linked, so the art view has both
    // partners when it sets its size. Moving it up would awaken the view with incomplete links.
    art->awakeFromNib();
    QObject::connect(deskRating, &VLLevelIndicator::valueChanged, &c,
                     [&c, deskRating] { c.setTrackRating(deskRating); });
}

// Builds the content only; awakeFromNib later hands it to the status item, so this has to run
// before that.
void VLMainInterface::buildStatusPopup()
{
    VLMainController& c = *mController;
    mMouseOverView = std::make_unique<VLMouseOverView>();
    QWidget* view = mMouseOverView.get();
    view->resize(250, 150);
    auto* image = new VLMouseOverImageView(mPlatform.center, view);
    image->setGeometry(12, 12, 72, 94);
    auto* song = new VLMenuTextField(13, view);
    song->setGeometry(92, 14, 148, 18);
    auto* artist = new VLMenuTextField(11, view);
    artist->setGeometry(92, 34, 148, 16);
    auto* level = new VLMenuLevelIndicator(view);
    // The rating is centred under the text column: the column runs from 92 to 240, the rating from
    // 133 to 198.
    level->setGeometry(133, 56, 65, 11);
    // The tags and labels match those of the now-playing bar, so a click here reaches the
    // controller as the same command. The mode control below leaves out the info segment.
    auto* player =
        segmentedControl(view, 1,
                         {{QStringLiteral("buttonPreviousTrack.png"), QStringLiteral("back")},
                          {QStringLiteral("buttonPlay.png"), QStringLiteral("play")},
                          {QStringLiteral("buttonNextTrack.png"), QStringLiteral("next")}});
    player->setGeometry(118, 76, player->sizeHint().width(), 25);
    auto* mode =
        segmentedControl(view, 2,
                         {{QStringLiteral("buttonShuffleOff.png"), QStringLiteral("shuffle")},
                          {QStringLiteral("buttonRepeatOff.png"), QStringLiteral("repeat")}});
    mode->setGeometry(12, 114, mode->sizeHint().width(), 25);
    auto* mute = new VLMuteButton(view);
    mute->setGeometry(92, 118, 18, 16);
    QObject::connect(mute, &QAbstractButton::clicked, &c, [&c] { c.mute(); });
    auto* slider = new VLSlider(view);
    slider->setRange(0, 100);
    slider->setGeometry(116, 118, 122, 16);
    // As with the other volume sliders, only the user's dragging is sent on, so showing a new
    // volume here doesn't send it back.
    QObject::connect(slider, &QSlider::sliderMoved, &c,
                     [&c](int value) { c.sliderChanged(value); });
    c.mouseOverImageView = image;
    c.mouseOverSongField = song;
    c.mouseOverArtistField = artist;
    c.mouseOverLevelIndicator = level;
    QObject::connect(level, &VLLevelIndicator::valueChanged, &c,
                     [&c, level] { c.setTrackRating(level); });
    c.mouseOverPlayerControl = player;
    c.mouseOverModeControl = mode;
    c.mouseOverMuteButton = mute;
    c.mouseOverSlider = slider;
}
