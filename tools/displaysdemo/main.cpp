// Shows the now-playing displays on a sample desktop: a wallpaper, an ordinary window, the bezel
// with a symbol and the level bar, the floater with a cover, a ticker in a now-playing bar, and
// the desktop art in a quarter of the screen with its control panel.
//
//   vl_displays_demo [--bezel IMAGE] [--level N] [--floater] [--unlocked] [--ticker]
//                    [--desk-art QUARTER] [--panel] [--hide] [--quit-after SECONDS]
//
// --hide lets the bezel and the floater hide and fade on their own timers. QUARTER: 0 top-left,
// 1 top-right, 2 bottom-left, 3 bottom-right; --panel opens the art's control panel.

#include "DemoCovers.h"
#include "controls/VLDeskSlider.h"
#include "controls/VLDesktopTextField.h"
#include "controls/VLLevelIndicatorGray.h"
#include "controls/VLProgBarSlider.h"
#include "controls/VLScanButton.h"
#include "controls/VLTransparentView.h"
#include "controls/VLVolumeIndicator.h"
#include "defaults/VLUserDefaults.h"
#include "displays/VLBezelView.h"
#include "displays/VLBezelWindow.h"
#include "displays/VLControlPanelView.h"
#include "displays/VLDeskController.h"
#include "displays/VLDesktopChildWindow.h"
#include "displays/VLDesktopWindow.h"
#include "displays/VLFloaterWindow.h"
#include "displays/VLSkewedImageView.h"
#include "displays/VLTickerView.h"
#include "images/VLImageEffects.h"
#include "images/VLImages.h"
#include "notifications/VLNotificationCenter.h"
#include "time/VLQtClock.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace
{

// A wallpaper and a few shapes behind everything, so the translucency shows.
class Backdrop : public QWidget
{
public:
    // Without a parent this is a window of its own. It covers the whole screen, so the bottom hint
    // asks the window system to keep it beneath the displays.
    Backdrop() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, width(), height());
        sky.setColorAt(0, QColor(58, 110, 165));
        sky.setColorAt(0.55, QColor(142, 120, 190));
        sky.setColorAt(1, QColor(236, 160, 120));
        p.fillRect(rect(), sky);
        p.setPen(Qt::NoPen);
        // Seven circles with centres at 1/8 to 7/8 of the width, radius growing from 120 to 360
        // and alpha from 18 to 54. The heights come from (i * 37) % 100, which gives 0, 37, 74,
        // 11, 48, 85 and 22 percent: scattered, yet the same at each repaint.
        for (int i = 0; i < 7; ++i) {
            p.setBrush(QColor(255, 255, 255, 18 + 6 * i));
            const int r = 120 + 40 * i;
            p.drawEllipse(QPoint(width() * (i + 1) / 8, height() * ((i * 37) % 100) / 100), r, r);
        }
    }
};

// An ordinary window with some text, standing where the bezel shows.
class DocumentWindow : public QWidget
{
public:
    DocumentWindow() : QWidget(nullptr, Qt::FramelessWindowHint) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(246, 246, 244));
        p.fillRect(0, 0, width(), 26, QColor(222, 222, 220));
        p.setPen(QColor(90, 90, 90));
        p.drawText(QRect(0, 0, width(), 26), Qt::AlignCenter, QStringLiteral("Notes.txt"));
        QFont f = font();
        f.setPixelSize(14);
        p.setFont(f);
        p.setPen(QColor(40, 40, 40));
        const QString line = QStringLiteral(
            "The quick brown fox jumps over the lazy dog. Pack my box with five dozen jugs.");
        // The y here is a text baseline. At the 360 pixel height set in main, the lines run from
        // 60 to 324, twelve in all.
        for (int y = 60; y < height() - 20; y += 24)
            p.drawText(24, y, line);
    }
};

// A strip like the browser's now-playing bar, with the position slider and the ticker over it.
class NowPlayingStrip : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The dark line along the top edge parts the strip from the document window it stands on.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(74, 74, 78));
        g.setColorAt(1, QColor(38, 38, 42));
        p.fillRect(rect(), g);
        p.setPen(QColor(20, 20, 22));
        p.drawLine(0, 0, width(), 0);
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Must come before any widget is made, and as the first local it is also destroyed last, after
    // the windows below.
    QApplication app(argc, argv);
    // The demo's settings file goes in a temporary folder, which Qt removes when this object is
    // destroyed, so no lasting settings file is touched. It is declared before the defaults and so
    // outlives them.
    QTemporaryDir home;

    QCommandLineParser parser;
    const QCommandLineOption bezelOption(QStringLiteral("bezel"), QStringLiteral("Bezel image."),
                                         QStringLiteral("image"));
    const QCommandLineOption levelOption(QStringLiteral("level"), QStringLiteral("Level 0-10."),
                                         QStringLiteral("n"));
    const QCommandLineOption floaterOption(QStringLiteral("floater"));
    const QCommandLineOption unlockedOption(QStringLiteral("unlocked"));
    const QCommandLineOption tickerOption(QStringLiteral("ticker"));
    const QCommandLineOption deskArtOption(QStringLiteral("desk-art"),
                                           QStringLiteral("Quarter 0-3."), QStringLiteral("q"));
    const QCommandLineOption panelOption(QStringLiteral("panel"));
    const QCommandLineOption hideOption(QStringLiteral("hide"));
    const QCommandLineOption quitOption(QStringLiteral("quit-after"), QStringLiteral("Seconds."),
                                        QStringLiteral("s"));
    parser.addOptions({bezelOption, levelOption, floaterOption, unlockedOption, tickerOption,
                       deskArtOption, panelOption, hideOption, quitOption});
    // Ends the program with a message when it meets an unknown option or a missing value, so no
    // window has been made by then.
    parser.process(app);

    // The clock, the defaults and the notification center are declared ahead of the displays that
    // are handed them, so they are destroyed after those displays.
    VLQtClock clock;
    VLUserDefaults defaults(home.filePath(QStringLiteral("Vellicor.plist")));
    // The placing of the desktop art below reckons with the same factor of 1.5, so a change to
    // DeskArtFraction here needs the same change in artX and artY.
    defaults.registerDefaults({{QStringLiteral("DeskArtFraction"), 1.5},
                               {QStringLiteral("DeskArtMovable"), QStringLiteral("YES")},
                               {QStringLiteral("DeskControlsDisplayMethod"), 0}});
    VLNotificationCenter center;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();

    Backdrop backdrop;
    backdrop.setGeometry(screen);
    backdrop.show();
    DocumentWindow document;
    // 660 wide and centred, ending 60 pixels above the bottom of the screen. The now-playing strip
    // has the same left edge and width and covers the lowest 32 pixels; the last text baseline,
    // 324, stays just above the strip's top edge at 328.
    document.setGeometry(screen.width() / 2 - 330, screen.height() - 420, 660, 360);
    document.show();

    // The bezel, laid out as the main interface lays it out.
    VLBezelWindow bezel(QRect(0, 0, 200, 200), clock);
    // The windows live on the stack and their contents on the heap. A child given a parent is
    // deleted by it, which is why nothing here is deleted by hand.
    auto* bezelView = new VLBezelView(&bezel);
    bezelView->setGeometry(0, 0, 200, 200);
    auto* bezelImage = new QLabel(bezelView);
    bezelImage->setGeometry(36, 24, 128, 128);
    bezelImage->setScaledContents(true);
    auto* level = new VLVolumeIndicator(bezelView);
    level->setGeometry(40, 164, 120, 12);
    // Stays hidden unless both --bezel and --level are given; the image alone is then shown.
    level->hide();

    // The floater.
    VLFloaterWindow floater(QRect(0, 0, 330, 96), clock, defaults);
    auto* shadow = new VLControlPanelView(&floater);
    shadow->setGeometry(floater.rect());
    auto* cover = new QLabel(&floater);
    cover->setGeometry(10, 10, 76, 76);
    cover->setScaledContents(true);
    // Makes one line of floater text and returns it for the caller to store. The floater is the
    // label's parent and owns it, so the returned pointer must not be deleted.
    auto text = [&floater](const QRect& frame, int px, bool bold, const QColor& color) {
        auto* label = new QLabel(&floater);
        label->setGeometry(frame);
        QFont f = label->font();
        f.setPixelSize(px);
        f.setBold(bold);
        label->setFont(f);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
        return label;
    };
    // The floater's members are filled in before awakeFromNib is called below, so that call finds
    // its parts in place. Keep this order when adding a part.
    floater.shadowView = shadow;
    floater.cover = cover;
    floater.tf1 = text(QRect(98, 12, 222, 20), 14, true, QColor(245, 245, 245));
    floater.tf2 = text(QRect(98, 33, 222, 18), 12, false, QColor(200, 200, 205));
    floater.tf3 = text(QRect(98, 51, 222, 18), 12, false, QColor(150, 150, 156));
    auto* rating = new VLLevelIndicatorGray(&floater);
    rating->setGeometry(98, 73, 60, 12);
    floater.ratingIndicator = rating;
    auto* lock = new QPushButton(QObject::tr("Lock Position"), &floater);
    lock->setGeometry(98, 58, 120, 24);
    // The button takes y 58 to 82, which overlaps the third text line (51 to 69) and the rating
    // (73 to 85), so it starts out hidden.
    lock->hide();
    floater.button = lock;
    QObject::connect(lock, &QPushButton::clicked, &floater, &VLFloaterWindow::lockPosition);
    floater.awakeFromNib();

    // The ticker in a now-playing bar.
    NowPlayingStrip strip(nullptr);
    // Set while the strip is still hidden, because changing window flags hides a widget that is
    // already showing.
    strip.setWindowFlag(Qt::FramelessWindowHint);
    strip.setGeometry(screen.width() / 2 - 330, screen.height() - 92, 660, 32);
    auto* position = new VLProgBarSlider(&strip);
    position->setGeometry(60, 4, 420, 24);
    // A position of 95 in 300 puts the slider a little under a third of the way along.
    position->setRange(0, 300);
    position->setValue(95);
    // Declared after the strip, so it is destroyed first; a parent that went first would delete
    // its children, and this one is on the stack. Being made after the slider also puts it above
    // the slider, whose area (x 60 to 480) encloses the ticker's (70 to 420).
    VLTickerView ticker(clock, &strip);
    ticker.setGeometry(70, 4, 350, 24);
    ticker.nowPlayingSlider = position;

    // The desktop art, laid out as the main interface lays it out, its base frame in the quarter
    // asked for.
    const int quarter = qBound(0, parser.value(deskArtOption).toInt(), 3);
    const QSize base(160, 200);
    // Odd quarters are on the right and quarters 2 and 3 at the bottom. There the enlarged size is
    // taken off as well as the margin: on a 1920 by 1080 screen quarter 3 gives x = 1920 - 60 -
    // 240 = 1620 and y = 1080 - 50 - 300 = 730.
    const int artX = quarter % 2 == 0 ? 60 : screen.width() - 60 - int(base.width() * 1.5);
    const int artY = quarter < 2 ? 50 : screen.height() - 50 - int(base.height() * 1.5);
    // The window is given the plain 160 by 200 base size, not the enlarged one used for the
    // placing.
    VLDesktopWindow deskArt(QRect(QPoint(artX, artY), base), clock, defaults);
    auto* artView = new VLSkewedImageView(defaults, &deskArt);
    artView->setGeometry(deskArt.rect());
    VLDesktopChildWindow deskText(QRect(0, 0, 320, 96), true);
    auto* info = new VLTransparentView(&deskText);
    info->setGeometry(deskText.rect());
    const char* const lines[] = {"Lanterns Over the Water", "The Paper Kites of Aldgate",
                                 "Harbour Lights"};
    // The title is taller and larger than the other two lines. The fields start at y 4, 30 and 52,
    // and the last ends at 72, which leaves room for the rating at 76 in the 96 pixel window.
    for (int i = 0; i < 3; ++i) {
        auto* field = new VLDesktopTextField(i == 0 ? 18 : 14, info);
        field->setGeometry(0, i == 0 ? 4 : 8 + 22 * i, 320, i == 0 ? 24 : 20);
        field->setStringValue(QString::fromLatin1(lines[i]));
    }
    auto* deskRating = new VLLevelIndicatorGray(info);
    deskRating->setGeometry(4, 76, 60, 12);
    deskRating->setValue(4);
    VLDeskController panel(QRect(0, 0, 236, 44), clock, center);
    auto* panelView = new VLControlPanelView(&panel);
    panelView->setGeometry(panel.rect());
    // Makes one flat icon button at x, owned by the panel view. The style sheet drops the border
    // and background, so the panel shows through around the icon.
    auto deskButton = [panelView](int x, const QString& image) {
        auto* button = new QToolButton(panelView);
        button->setGeometry(x, 8, 28, 28);
        button->setIcon(VLImages::iconNamed(image));
        button->setIconSize(QSize(24, 24));
        button->setAutoRaise(true);
        button->setStyleSheet(
            QStringLiteral("QToolButton { border: none; background: transparent; }"));
    };
    (new VLScanButton(center, 0, QStringLiteral("deskControllerRew.png"), QString(), panelView))
        ->setGeometry(6, 8, 28, 28);
    // The six buttons are 28 pixels wide and stand 28 apart, at x 6, 34, 62, 90, 118 and 146, so
    // they meet edge to edge. A new one means moving the slider, which starts at 178, and widening
    // the 236 pixel panel.
    deskButton(34, QStringLiteral("deskControllerPause.png"));
    (new VLScanButton(center, 1, QStringLiteral("deskControllerFF.png"), QString(), panelView))
        ->setGeometry(62, 8, 28, 28);
    deskButton(90, QStringLiteral("deskControllerBrowser.png"));
    deskButton(118, QStringLiteral("deskControllerShuffleOn.png"));
    deskButton(146, QStringLiteral("deskControllerRepeatAll.png"));
    auto* deskSlider = new VLDeskSlider(panelView);
    deskSlider->setRange(0, 100);
    deskSlider->setValue(60);
    deskSlider->setGeometry(178, 14, 50, 16);
    // These links are plain pointers to objects that live until main returns. They are set before
    // awakeFromNib, so the art view has its text window and control panel when that runs.
    deskArt.textWindow = &deskText;
    deskArt.artView = artView;
    deskText.artView = artView;
    artView->textWin = &deskText;
    artView->controlPanel = &panel;
    artView->awakeFromNib();

    const bool autoHide = parser.isSet(hideOption);
    // Runs from the event loop, after the backdrop and the document have been shown, so the
    // displays come up later than the windows they lie over. Capturing by reference is sound
    // because main stays in app.exec, keeping its locals alive.
    QTimer::singleShot(300, [&] {
        if (parser.isSet(bezelOption)) {
            bezelImage->setPixmap(VLImages::pixmapNamed(parser.value(bezelOption)));
            // The level is read only along with a bezel image. Text that is not a number gives 0.
            if (parser.isSet(levelOption)) {
                level->setValue(parser.value(levelOption).toDouble());
                level->show();
            }
            bezel.orderBack();
            bezel.display();
        }
        // --unlocked brings up the floater by itself, without --floater.
        if (parser.isSet(floaterOption) || parser.isSet(unlockedOption)) {
            // The same arguments as for the desktop art below, so both displays show the same
            // cover when used together.
            const QImage art = DemoCover(QStringLiteral("Harbour Lights"),
                                         QStringLiteral("The Paper Kites of Aldgate"), 0x2f6f8f, 3);
            cover->setPixmap(QPixmap::fromImage(thumbnailWithSize(art, cover->size())));
            floater.tf1->setText(QStringLiteral("Lanterns Over the Water"));
            floater.tf2->setText(QStringLiteral("The Paper Kites of Aldgate"));
            floater.tf3->setText(QStringLiteral("Harbour Lights"));
            rating->setValue(4);
            rating->show();
            // Unlocking wins when both options are given. Otherwise the floater is passed itself
            // with --hide, and null without it.
            if (parser.isSet(unlockedOption))
                floater.makeMovable();
            else
                floater.orderBack(autoHide ? &floater : nullptr);
        }
        if (parser.isSet(deskArtOption)) {
            const QImage art = DemoCover(QStringLiteral("Harbour Lights"),
                                         QStringLiteral("The Paper Kites of Aldgate"), 0x2f6f8f, 3);
            // The cover is brought to 300 by 300 first, so the reflection is made from the picture
            // at that size.
            artView->setImage(appendReflectionToImage(art.scaled(300, 300), 0.3));
            deskArt.orderBack();
            // The wallpaper stands for the desktop picture: under the art.
            backdrop.lower();
            // Nested here because the panel is brought up through the art view; --panel without
            // --desk-art does nothing.
            if (parser.isSet(panelOption)) {
                // Where a mouse resting on the cover's middle brings it up.
                artView->mouseEntered(deskArt.geometry().center());
                // The mouse entry above is simulated, so the panel is told by hand that the
                // pointer is inside it.
                panel.setInPanel(true);
            }
        }
        if (parser.isSet(tickerOption)) {
            // Showing the strip shows the slider and the ticker with it, so without --ticker none
            // of the three appears.
            strip.show();
            ticker.setStringValue(QStringLiteral(
                "The Paper Kites of Aldgate - Lanterns Over the Water (Extended Harbour Mix)"));
        }
    });
    if (!autoHide) {
        // Keep the bezel up for the picture: restart its timer every second.
        auto* keep = new QTimer(&app);
        QObject::connect(keep, &QTimer::timeout, [&] {
            // The check keeps a bezel that was not asked for from being brought up by this timer.
            if (bezel.isVisible())
                bezel.orderBack();
        });
        // The interval has to stay shorter than the bezel's own time on screen, or the bezel would
        // begin to hide between two ticks.
        keep->start(1000);
    }
    // Fractions work: 2.5 becomes 2500 ms. The count starts here and not when the displays appear,
    // so a value under 0.3 quits before they come up.
    if (parser.isSet(quitOption))
        QTimer::singleShot(int(parser.value(quitOption).toDouble() * 1000), &app,
                           &QApplication::quit);
    return app.exec();
}
