/*
 * Exercises the desktop art as a group: the art window with its turned cover, the text window
 * beside it and the control panel that appears under the mouse. build() links them and wakes the
 * view, which then steers the other windows from mouse events, the stored settings and the screen
 * quarter it stands in. Settings that matter on waking, such as a saved frame or another size,
 * must be in defaults before build() is called. Fades and hide delays run on the recording clock,
 * and mouse events are sent with global coordinates because the windows move under them.
 */
#include "VLFadeRecorder.h"
#include "VLTestHome.h"
#include "controls/VLDesktopTextField.h"
#include "defaults/VLUserDefaults.h"
#include "displays/VLControlPanelView.h"
#include "displays/VLDeskArtGeometry.h"
#include "displays/VLDeskController.h"
#include "displays/VLDesktopChildWindow.h"
#include "displays/VLDesktopWindow.h"
#include "displays/VLDraggableImageView.h"
#include "displays/VLSkewedImageView.h"
#include "notifications/VLNotificationCenter.h"
#include "time/VLTimer.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// The desktop art as the main interface builds it: the art window with its view, the text
// window with three text fields, the control panel with its content view; settings in a fresh
// home, time on the manual clock.
class DeskArtTest : public ::testing::Test
{
protected:
    DeskArtTest()
    {
        // With a fraction of 1.5 the base size of 160 x 200 becomes 240 x 300, the size most tests
        // below work with.
        defaults.registerDefaults({{QStringLiteral("DeskArtFraction"), 1.5},
                                   {QStringLiteral("DeskArtMovable"), QStringLiteral("YES")},
                                   {QStringLiteral("DeskControlsDisplayMethod"), 0}});
        // Counts how often the panel announces itself, which lets a test tell a real showing from
        // a refused one.
        center.addObserver(this, QStringLiteral("deskControllerWillExpose"),
                           [this](const VLNotification&) { ++exposes; });
    }

    ~DeskArtTest() override { center.removeObserver(this); }

    // Builds the windows with the art's base frame at `origin` (screen coordinates).
    void build(QPoint origin = QPoint(40, 40))
    {
        panel = std::make_unique<VLDeskController>(QRect(0, 0, 236, 44), clock, center);
        auto* panelView = new VLControlPanelView(panel.get());
        panelView->setGeometry(panel->rect());
        this->panelView = panelView;
        art = std::make_unique<VLDesktopWindow>(QRect(origin, QSize(160, 200)), clock, defaults);
        view = new VLSkewedImageView(defaults, art.get());
        view->setGeometry(art->rect());
        text = std::make_unique<VLDesktopChildWindow>(QRect(0, 0, 320, 96), true);
        for (int i = 0; i < 3; ++i) {
            auto* field = new VLDesktopTextField(14, text.get());
            field->setGeometry(0, 4 + 24 * i, 320, 20);
        }
        art->textWindow = text.get();
        art->artView = view;
        text->artView = view;
        view->textWin = text.get();
        // The links are complete before awakeFromNib() runs, so the waking view already has its
        // text window and panel.
        view->controlPanel = panel.get();
        view->awakeFromNib();
        // Fades of the art are the ones recorded by default; a test about another window has to
        // redirect this.
        clock.window = art.get();
    }

    QRect screen() const { return QGuiApplication::primaryScreen()->geometry(); }

    QImage cover() const
    {
        QImage image(200, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::darkCyan);
        return image;
    }

    void drag(QWidget* target, QPoint from, QPoint to)
    {
        // The release carries no held button, as Qt reports the state after the event.
        send(target, QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(target, QEvent::MouseMove, to, Qt::LeftButton);
        send(target, QEvent::MouseButtonRelease, to, Qt::NoButton);
    }

    void send(QWidget* target, QEvent::Type type, QPoint global, Qt::MouseButtons held,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              Qt::MouseButton button = Qt::LeftButton)
    {
        // The local position is worked out for each event from where the target stands now, which
        // matters once a drag has moved its window.
        QMouseEvent event(type, QPointF(target->mapFromGlobal(global)), QPointF(global),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
        QApplication::sendEvent(target, &event);
    }

    void enter(QWidget* target, QPoint global)
    {
        // The second argument is the position in the window; it is filled with the global point as
        // well.
        QEnterEvent event(QPointF(target->mapFromGlobal(global)), QPointF(global), QPointF(global));
        QApplication::sendEvent(target, &event);
    }

    void leave(QWidget* target)
    {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(target, &event);
    }

    std::vector<bool> alignments() const
    {
        std::vector<bool> result;
        for (const VLDesktopTextField* field : text->findChildren<VLDesktopTextField*>())
            result.push_back(field->leftAligned());
        return result;
    }

    // Comes before defaults, because the settings path is asked for while that member is being
    // constructed and must already lead into the fresh home.
    VLTestHome home;
    VLFadeRecorder clock;
    VLUserDefaults defaults{VLUserDefaults::standardPath()};
    VLNotificationCenter center;
    int exposes = 0;
    // The windows are declared after the clock, settings and notification center they were given,
    // so they are destroyed before them.
    std::unique_ptr<VLDeskController> panel;
    QWidget* panelView = nullptr;
    std::unique_ptr<VLDesktopWindow> art;
    std::unique_ptr<VLDesktopChildWindow> text;
    // Null until build() runs, and pointed at a new view by each call.
    VLSkewedImageView* view = nullptr;
};

TEST_F(DeskArtTest, WakesHiddenAtTheFractionOfItsBaseSizeInTheRightQuarter)
{
    build(QPoint(40, 40));
    EXPECT_FALSE(art->isVisible());
    EXPECT_FALSE(text->isVisible());
    EXPECT_DOUBLE_EQ(art->alphaValue(), 0.0);
    EXPECT_TRUE(art->windowFlags() & Qt::WindowStaysOnBottomHint);
    EXPECT_EQ(view->miniRect().size(), QSize(160, 200));
    EXPECT_EQ(art->size(), QSize(240, 300));
    EXPECT_EQ(view->size(), QSize(240, 300));
    EXPECT_EQ(view->screenCorner(), 0);
    EXPECT_EQ(alignments(), std::vector<bool>(3, true));

    view->sliderChanged(1.0);
    EXPECT_EQ(art->size(), QSize(160, 200));
    EXPECT_EQ(art->pos(), QPoint(40, 40)) << "the origin stays";
    // The far edge is shortened in proportion to the size: 10 below and 5 above at 1.0, against 15
    // and 7 (7.5 truncated) at 1.5.
    EXPECT_EQ(view->cornerOffsets().bRight, 10);
    EXPECT_EQ(view->cornerOffsets().tRight, -5);
}

TEST_F(DeskArtTest, DrawsTheCoverTurnedWithItsFarEdgeShorter)
{
    build(QPoint(40, 40)); // top-left quarter: the right edge is the far one
    view->setImage(cover());
    QImage drawn(view->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so without this the alpha checks would read leftovers.
    drawn.fill(Qt::transparent);
    view->render(&drawn);
    const QRectF r = view->coverRect();
    // 180 to 300 is narrower than the view's 240 to 300, so the cover takes the full height and is
    // centred across: x = 30, width 180.
    EXPECT_EQ(r, CenterSizeWithinRect(QSizeF(180, 300), QRectF(0, 0, 240, 300)));
    const int top = int(r.top());
    const int bottom = int(r.bottom()) - 1;
    // Half opacity is the limit, so faint pixels along a slanted edge do not count as cover.
    const auto covered = [&](double x, int y) { return qAlpha(drawn.pixel(int(x), y)) > 128; };
    EXPECT_TRUE(covered(r.center().x(), int(r.center().y())));
    // Near edge: full height. Far edge: 7 points lower at the top, 15 higher at the bottom.
    EXPECT_TRUE(covered(r.left() + 2, top + 2));
    EXPECT_TRUE(covered(r.left() + 2, bottom - 2));
    EXPECT_FALSE(covered(r.right() - 2, top + 2));
    // Eight rows above the bottom is still inside the 15 by which the far edge is raised, so
    // nothing is drawn there.
    EXPECT_FALSE(covered(r.right() - 2, bottom - 8));
    EXPECT_TRUE(covered(r.right() - 2, int(r.center().y())));
}

TEST_F(DeskArtTest, FadesInWithItsTextAndOutOnlyWithAnImage)
{
    build();
    view->setImage(cover());
    art->orderBack();
    EXPECT_TRUE(art->isVisible());
    EXPECT_TRUE(text->isVisible());
    ASSERT_EQ(clock.alphas.size(), 20u);
    const std::vector<double> in = VLFadeRecorder::marks(false);
    for (std::size_t i = 0; i < in.size(); ++i)
        EXPECT_NEAR(clock.alphas[i], in[i], 1e-9) << "mark " << i;
    // The recorded marks stop short of full opacity; the final value is set after them.
    EXPECT_DOUBLE_EQ(art->alphaValue(), 1.0);
    EXPECT_DOUBLE_EQ(text->alphaValue(), 1.0);

    clock.alphas.clear();
    art->orderBack();
    EXPECT_TRUE(clock.alphas.empty()) << "nothing while visible";

    art->orderOut();
    EXPECT_FALSE(art->isVisible());
    EXPECT_FALSE(text->isVisible());
    ASSERT_EQ(clock.alphas.size(), 20u);
    EXPECT_NEAR(clock.alphas.front(), 1.0, 1e-9);
    EXPECT_NEAR(clock.alphas.back(), 0.05, 1e-9);

    view->setImage(QImage());
    art->orderBack();
    // Cleared after orderBack(), so that marks from showing the art cannot be mistaken for a fade
    // out.
    clock.alphas.clear();
    const double blocked = clock.blockedTime();
    art->orderOut();
    EXPECT_FALSE(art->isVisible());
    EXPECT_TRUE(clock.alphas.empty()) << "without an image the art goes at once";
    EXPECT_DOUBLE_EQ(clock.blockedTime(), blocked);
}

TEST_F(DeskArtTest, DraggingAcrossTheMiddleFlipsTheTextAndTheTurnAndTheSpotIsKept)
{
    build(QPoint(40, 40));
    view->setImage(cover());
    art->orderBack();
    const QPoint start = art->geometry().center();
    const int textLeftOfArt = text->x() - art->x();
    EXPECT_GT(textLeftOfArt, 0) << "the text stands right of art in the left half";

    // Within the quarter: only the position changes.
    drag(view, start, start + QPoint(20, 10));
    EXPECT_EQ(art->pos(), QPoint(60, 50));
    EXPECT_EQ(view->screenCorner(), 0);
    EXPECT_EQ(text->x() - art->x(), textLeftOfArt);

    // Across the middle.
    const int across = screen().width() / 2 + 10 - art->x();
    // The quarter follows the art's left edge, not its centre; this drag puts that edge 10 pixels
    // past the middle of the screen.
    drag(view, art->geometry().center(), art->geometry().center() + QPoint(across, 0));
    EXPECT_EQ(view->screenCorner(), 1);
    EXPECT_EQ(alignments(), std::vector<bool>(3, false));
    // The cover is narrower than its window, so the comparison uses the cover's own left edge and
    // not the window's.
    EXPECT_LT(text->geometry().right(), art->x() + view->coverRect().x())
        << "the text moves to the cover's left";
    // In the right half the far edge is the left one, so the offsets change sides.
    EXPECT_EQ(view->cornerOffsets().bLeft, 15);
    EXPECT_EQ(view->cornerOffsets().bRight, 0);

    // Dragging the text drags the art.
    const QPoint before = art->pos();
    // The text window passes its drag on: the art moves by the same distance, here 15 upwards.
    drag(text.get(), text->geometry().center(), text->geometry().center() + QPoint(0, -15));
    EXPECT_EQ(art->pos(), before + QPoint(0, -15));

    // The position, not the size, comes back in a new window.
    const QPoint kept = art->pos();
    // The old windows are gone before build() makes new ones, so the position can come back only
    // through the settings.
    text.reset();
    art.reset();
    defaults.setObject(QStringLiteral("DeskArtFraction"), 1.0);
    build(QPoint(40, 40));
    EXPECT_EQ(art->pos(), kept);
    EXPECT_EQ(art->size(), QSize(160, 200));
    EXPECT_EQ(view->screenCorner(), 1);
}

TEST_F(DeskArtTest, NothingMovesWhenTheArtIsNotMovable)
{
    defaults.setBool(QStringLiteral("DeskArtMovable"), false);
    build(QPoint(40, 40));
    drag(view, art->geometry().center(), art->geometry().center() + QPoint(300, 0));
    EXPECT_EQ(art->pos(), QPoint(40, 40));
    // A drag that moves nothing must not store a position either.
    EXPECT_FALSE(defaults.frameForName(QStringLiteral("DeskArt")));
    // The second argument decides whether the text window takes the mouse; build() passes true.
    const VLDesktopChildWindow fixed(QRect(0, 0, 10, 10), false);
    EXPECT_TRUE(fixed.ignoresMouseEvents()) << "the text lets clicks through";
}

TEST_F(DeskArtTest, ASavedSpotOnAScreenThatIsGoneLandsOnScreen)
{
    defaults.saveFrame(QStringLiteral("DeskArt"), QRect(screen().right() + 2000, 200, 240, 300));
    build();
    EXPECT_TRUE(screen().contains(art->geometry()));
    // QRect::right() is the last column inside, hence the + 1; the art ends flush with the
    // screen's right edge.
    EXPECT_EQ(art->x(), screen().right() + 1 - 240);
    EXPECT_EQ(art->y(), 200);
    EXPECT_EQ(view->screenCorner(), 1);
}

// The largest size near the screen's bottom: the art grows back onto the screen, its text too.
TEST_F(DeskArtTest, AGrownArtStaysOnItsScreenWithItsText)
{
    build(QPoint(screen().width() - 200, screen().height() - 260));
    view->setImage(cover());
    // Three times the base size is 480 x 600. Grown from an origin 200 pixels from the right edge
    // and 260 from the bottom, it would reach far outside, so it has to be moved back.
    view->setRelativeSize(3.0);
    EXPECT_EQ(art->size(), QSize(480, 600));
    EXPECT_TRUE(screen().contains(art->geometry())) << art->geometry().y();
    EXPECT_TRUE(screen().contains(text->geometry())) << text->geometry().y();
    // The quarter must be judged from the final frame, after the push back onto the screen, or the
    // text could end up on the wrong side.
    EXPECT_EQ(view->screenCorner(), VLScreenCornerOf(art->geometry(), screen()));
}

TEST_F(DeskArtTest, TheHoverPanelHidesThreeSecondsLaterUnlessTheMouseIsInIt)
{
    build();
    const QPoint mouse = art->geometry().center();
    enter(view, mouse);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(exposes, 1);
    EXPECT_DOUBLE_EQ(panel->alphaValue(), 1.0);
    // The panel measures 236 x 44, so half of it is 118 x 22.
    EXPECT_EQ(panel->pos(), mouse - QPoint(118, 22)) << "centred at the mouse";
    EXPECT_FALSE(panel->inPanel()) << "judged by where the panel stood before";
    clock.advance(2.9);
    EXPECT_TRUE(panel->isVisible());
    // Completes the three seconds, and with no mouse in the panel the timer hides it.
    clock.advance(0.1);
    EXPECT_FALSE(panel->isVisible());

    // Entering the panel keeps it; leaving it hides it at once.
    enter(view, mouse);
    // The hide timer from entering the art is still due here; being in the panel is what keeps it
    // from taking effect.
    enter(panelView, mouse);
    EXPECT_TRUE(panel->inPanel());
    clock.advance(10.0);
    EXPECT_TRUE(panel->isVisible());
    leave(panelView);
    EXPECT_FALSE(panel->isVisible());

    // Back on the art within half a second: no panel; after that, the panel again.
    clock.advance(0.4);
    // Only 0.4 s after leaving, the art refuses the panel, so it does not pop up again as the
    // mouse passes over the art on its way out.
    enter(view, mouse);
    EXPECT_FALSE(panel->isVisible());
    clock.advance(0.1);
    EXPECT_FALSE(panel->inPanel());
    enter(view, mouse);
    EXPECT_TRUE(panel->isVisible());
    // Three showings by now; the refused one at 0.4 s and the step from the art into the panel
    // announce nothing.
    EXPECT_EQ(exposes, 3);
}

TEST_F(DeskArtTest, TheHoverPanelIsPushedBackInsideTheScreen)
{
    build();
    // Centred on this point the panel would begin at (-116, -20).
    enter(view, QPoint(2, 2));
    EXPECT_EQ(panel->pos(), screen().topLeft());
}

TEST_F(DeskArtTest, ClickMethodNeedsAModifierOrARightClick)
{
    // In this test 0, the registered default, shows the panel on hovering, 1 on a click with a
    // modifier or a right click, and 2 not at all.
    defaults.setObject(QStringLiteral("DeskControlsDisplayMethod"), 1);
    build();
    const QPoint mouse = art->geometry().center();
    enter(view, mouse);
    EXPECT_FALSE(panel->isVisible()) << "no hover";
    send(view, QEvent::MouseButtonPress, mouse, Qt::LeftButton);
    send(view, QEvent::MouseButtonRelease, mouse, Qt::NoButton);
    EXPECT_FALSE(panel->isVisible()) << "a plain click";
    send(view, QEvent::MouseButtonPress, mouse, Qt::LeftButton, Qt::ControlModifier);
    send(view, QEvent::MouseButtonRelease, mouse, Qt::NoButton, Qt::ControlModifier);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->pos(), mouse - QPoint(118, 22));
    // The panel opened around the mouse, so the mouse counts as inside from the start.
    EXPECT_TRUE(panel->inPanel());
    // Without this the panel would stay open, as the timer spares a panel the mouse is in.
    panel->setInPanel(false);
    clock.advance(3.0);
    EXPECT_FALSE(panel->isVisible());

    // Released 200 pixels away in both directions, which shows that a right click does not move
    // the panel to the mouse. The mouse is then outside it, so inPanel() is false.
    send(view, QEvent::MouseButtonRelease, mouse + QPoint(200, 200), Qt::NoButton, Qt::NoModifier,
         Qt::RightButton);
    EXPECT_TRUE(panel->isVisible()) << "a right click opens it where it stood";
    EXPECT_EQ(panel->pos(), mouse - QPoint(118, 22));
    EXPECT_FALSE(panel->inPanel());

    panel->orderOut();
    // Changed without another build(), so the setting has to be read when the mouse event arrives.
    defaults.setObject(QStringLiteral("DeskControlsDisplayMethod"), 2);
    enter(view, mouse);
    send(view, QEvent::MouseButtonPress, mouse, Qt::LeftButton, Qt::ControlModifier);
    send(view, QEvent::MouseButtonRelease, mouse, Qt::NoButton, Qt::NoModifier, Qt::RightButton);
    EXPECT_FALSE(panel->isVisible()) << "never";
}

TEST_F(DeskArtTest, ThePanelFadesBothWays)
{
    build();
    // Redirects the recorder from the art to the panel, whose opacity is the one in question here.
    clock.window = panel.get();
    panel->orderFront();
    ASSERT_EQ(clock.alphas.size(), 20u);
    // The last mark going in is 0.95 and going out 0.05; the end values 1.0 and 0.0 are set after
    // the marks.
    EXPECT_NEAR(clock.alphas.back(), 0.95, 1e-9);
    EXPECT_DOUBLE_EQ(panel->alphaValue(), 1.0);
    clock.alphas.clear();
    panel->orderOut();
    ASSERT_EQ(clock.alphas.size(), 20u);
    EXPECT_NEAR(clock.alphas.back(), 0.05, 1e-9);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_DOUBLE_EQ(panel->alphaValue(), 0.0);
}

TEST(VLDraggableImageView, DraggingTheImageMovesItsWindow)
{
    QWidget window;
    window.setGeometry(100, 100, 80, 80);
    auto* image = new VLDraggableImageView(&window);
    image->setGeometry(0, 0, 80, 80);
    EXPECT_TRUE(image->acceptsFirstMouse());
    auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButtons held) {
        // The image moves with its window, so the local point is recomputed for each event while
        // the global one gives the true path.
        QMouseEvent event(type, QPointF(image->mapFromGlobal(global)), QPointF(global),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(image, &event);
    };
    send(QEvent::MouseButtonPress, {120, 120}, Qt::LeftButton);
    send(QEvent::MouseMove, {150, 110}, Qt::LeftButton);
    // The end position depends on the whole way from the press, (160, 130) - (120, 120) = (40,
    // 10), added to the start at (100, 100). Adding up each move's distance from the press would
    // count the first move twice.
    send(QEvent::MouseMove, {160, 130}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {160, 130}, Qt::NoButton);
    EXPECT_EQ(window.pos(), QPoint(140, 110));
}

} // namespace
