// The tray icon's clicks and its hover pop-up, driven as the window system drives them (the
// mouse's place on the screen, entering and leaving), on the manual clock.
#include "VLTestPlatform.h"
#include "controls/VLMenuItems.h"
#include "displays/VLAttachedWindow.h"
#include "displays/VLMouseOverImageView.h"
#include "displays/VLStatusItemView.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace
{

// An icon docked at (600, 0) of a panel along the top of the screen, with the pop-up's content.
class StatusItemViewTest : public ::testing::Test
{
protected:
    StatusItemViewTest()
    {
        // The delay all the timings below rest on. The view member is already constructed at this
        // point.
        services.defaults.setObject(QStringLiteral("PopUpDelay"), 0.5);
        view.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        // Covers x 600 to 623 and y 0 to 23, so (612, 12), used throughout as the mouse on the
        // icon, is its middle.
        view.setGeometry(600, 0, 24, 24);
        view.show();
        content.resize(250, 150);
        view.setMouseOverView(&content);
        view.addMouseOverListener();
        services.center.addObserver(this, QStringLiteral("PopupStatusMenu"),
                                    [this](const VLNotification&) { ++menuRequests; });
        services.center.addObserver(
            this, QStringLiteral("HotKey"),
            [this](const VLNotification& n) { hotKeys.append(n.object.toString()); });
    }
    // The observers write to menuRequests and hotKeys, so they are removed before any member is
    // destroyed. hotKeys goes before the view does, and a notification posted during the view's
    // destruction would otherwise reach it.
    ~StatusItemViewTest() override { services.center.removeObserver(this); }

    // The mouse onto the icon, resting there for `seconds`.
    void restOnIcon(double seconds)
    {
        // The cursor is placed first, because mouseEntered() carries no position of its own.
        QCursor::setPos(612, 12);
        view.mouseEntered();
        services.clock.advance(seconds);
    }
    // The mouse moves to `point`, leaving the icon (or the pop-up).
    void leaveTo(const QPoint& point, bool popupArea = false)
    {
        // Where the mouse went decides whether the pop-up stays, and mouseExited() is told only
        // which area was left, so the cursor must already be at its new place.
        QCursor::setPos(point);
        view.mouseExited(popupArea);
    }
    // Goes by the view's pointer, not by visibility: a pop-up that is detached but not yet deleted
    // counts as closed.
    bool popupOpen() const { return view.attachedWindow() != nullptr; }

    // The view is destroyed before the content and the services it uses. The content is a member,
    // not a heap object, so it must not still be a child of a pop-up when that is deleted, as Qt
    // would delete it too.
    VLTestPlatform services;
    QWidget content;
    VLStatusItemView view{services.clock, services.center, services.defaults};
    int menuRequests = 0;
    QStringList hotKeys;
};

TEST_F(StatusItemViewTest, ThePopupOpensAfterTheDelayAndHangsBelowTheIcon)
{
    restOnIcon(0.4);
    EXPECT_FALSE(popupOpen());
    // 0.4 + 0.1 reaches the delay of 0.5 exactly.
    services.clock.advance(0.1);
    ASSERT_TRUE(popupOpen());
    VLAttachedWindow* popup = view.attachedWindow();
    EXPECT_TRUE(popup->isBelow());
    // 24 is the first row below the icon, so the pop-up may touch the icon but not cover it.
    EXPECT_GE(popup->frameGeometry().top(), 24);
    EXPECT_EQ(popup->contentFrame().size(), QSize(250, 150));
    EXPECT_EQ(content.parentWidget(), popup);
    EXPECT_LE(popup->frameGeometry().left(), 612);
    EXPECT_GE(popup->frameGeometry().right(), 612);
}

TEST_F(StatusItemViewTest, RestingLessThanTheDelayOpensNothing)
{
    restOnIcon(0.3);
    leaveTo(QPoint(400, 300));
    // 1.3 seconds after entering, well past the delay, so leaving must have cancelled the opening
    // and not merely postponed it.
    services.clock.advance(1.0);
    EXPECT_FALSE(popupOpen());
}

TEST_F(StatusItemViewTest, LeavingTowardsThePopupKeepsItAndSidewaysClosesIt)
{
    restOnIcon(0.5);
    ASSERT_TRUE(popupOpen());
    const QRect popup = view.attachedWindow()->frameGeometry();
    leaveTo(QPoint(612, popup.top() - 4));
    EXPECT_TRUE(popupOpen()) << "in the gap above the pop-up";
    leaveTo(QPoint(612, popup.top() + 40));
    EXPECT_TRUE(popupOpen()) << "inside the pop-up";

    view.mouseEntered();
    // At the icon's own height but far to its left, so neither over the icon nor on the way down
    // to the pop-up.
    leaveTo(QPoint(300, 10));
    EXPECT_FALSE(popupOpen());
    EXPECT_EQ(content.parentWidget(), nullptr) << "the content is handed back";
}

TEST_F(StatusItemViewTest, LeavingThePopupBackOntoTheIconClosesItUntilTheIconIsLeft)
{
    restOnIcon(0.5);
    ASSERT_TRUE(popupOpen());
    // The second argument says that the pop-up was left, not the icon. Landing on the icon then
    // closes the pop-up and sets the same mark as a click, which holds back a new one until the
    // icon is left. Without it, resting there would open the pop-up again after the delay.
    leaveTo(QPoint(612, 12), true);
    EXPECT_FALSE(popupOpen());
    EXPECT_TRUE(view.didPerformClick());
    view.mouseEntered();
    services.clock.advance(1.0);
    EXPECT_FALSE(popupOpen()) << "resting on the icon again";
    leaveTo(QPoint(300, 300));
    restOnIcon(0.5);
    EXPECT_TRUE(popupOpen());
}

TEST_F(StatusItemViewTest, ALeftClickAsksForTheMenuAndNoPopupFollowsUntilTheIconIsLeft)
{
    restOnIcon(0.5);
    ASSERT_TRUE(popupOpen());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(12, 12), QPointF(612, 12), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &press);
    EXPECT_EQ(menuRequests, 1);
    EXPECT_FALSE(popupOpen());
    EXPECT_TRUE(view.isHighlighted());
    EXPECT_EQ(view.imageName(), QStringLiteral("statusBarItemAlternate.png"));
    // Entering again and waiting twice the delay must not bring the pop-up over the menu just
    // asked for.
    view.mouseEntered();
    services.clock.advance(1.0);
    EXPECT_FALSE(popupOpen());

    // Pressed until the status menu closes, whoever gets the mouse-up.
    QMenu other(QStringLiteral("other"));
    // The two menus differ only in their titles, so the end of an unrelated menu must leave the
    // icon highlighted. The pointer is wrapped as a QObject*, the type the notification carries.
    services.center.post(VLMenuDidEndTrackingNotification(), QVariant::fromValue<QObject*>(&other));
    EXPECT_TRUE(view.isHighlighted());
    QMenu status(QStringLiteral("statusMenu"));
    services.center.post(VLMenuDidEndTrackingNotification(),
                         QVariant::fromValue<QObject*>(&status));
    EXPECT_FALSE(view.isHighlighted());

    // Leaving the icon lifts the block that the click set, so the next rest opens the pop-up as
    // usual.
    leaveTo(QPoint(300, 300));
    restOnIcon(0.5);
    EXPECT_TRUE(popupOpen());
}

TEST_F(StatusItemViewTest, ARightClickTogglesTheBrowserAndTheArtworkDoesToo)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(12, 12), QPointF(612, 12), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &press);
    EXPECT_TRUE(view.isHighlighted());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(12, 12), QPointF(612, 12),
                        Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &release);
    EXPECT_FALSE(view.isHighlighted());
    // Press and release together give one request; a second entry here would toggle the browser
    // back.
    EXPECT_EQ(hotKeys, QStringList{QStringLiteral("Vellicor")});
    EXPECT_EQ(menuRequests, 0);

    VLMouseOverImageView artwork(services.center);
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    // The artwork posts to the same center, so its request lands in the same list and brings it to
    // two.
    QCoreApplication::sendEvent(&artwork, &click);
    EXPECT_EQ(hotKeys.size(), 2);
}

TEST_F(StatusItemViewTest, WithThePopupSwitchedOffTheMouseOpensNothing)
{
    view.removeMouseOverListener();
    QCursor::setPos(612, 12);
    // Entering goes in as a Qt event, so that the view's own event handling decides whether hover
    // counts. restOnIcon() would skip that step by calling mouseEntered() itself.
    QEnterEvent enter(QPointF(12, 12), QPointF(12, 12), QPointF(612, 12));
    QCoreApplication::sendEvent(&view, &enter);
    services.clock.advance(1.0);
    EXPECT_FALSE(popupOpen());
}

TEST_F(StatusItemViewTest, ATrayWithoutHoverOpensThePopupAtItsPointAndClosesItOnTheNext)
{
    // Needs neither hover nor delay: one call opens the pop-up at once and the next closes it. The
    // point is too near the bottom of the screen for the pop-up to fit below.
    view.popUpAt(QRect(900, 780, 1, 1));
    ASSERT_TRUE(popupOpen());
    EXPECT_FALSE(view.attachedWindow()->isBelow()) << "a panel at the bottom: above the point";
    EXPECT_LE(view.attachedWindow()->frameGeometry().bottom(), 780);
    view.popUpAt(QRect(900, 780, 1, 1));
    EXPECT_FALSE(popupOpen());
}

TEST_F(StatusItemViewTest, ThePopupClosedFromItsOwnLeaveEventLivesUntilTheEventIsOver)
{
    restOnIcon(0.5);
    ASSERT_TRUE(popupOpen());
    // A QPointer turns null when its object is deleted, which is how the test tells a hidden
    // pop-up from a destroyed one.
    QPointer<QWidget> popup = view.attachedWindow();
    // Qt goes on using the window after its leave handler returns (hover, mapping the mouse).
    QCursor::setPos(300, 500);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(popup, &leave);
    EXPECT_FALSE(popupOpen());
    ASSERT_FALSE(popup.isNull()) << "deleted inside its own event";
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(content.parentWidget(), nullptr) << "the content is handed back at once";
    // No event loop runs in the test, so the deferred deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popup.isNull());

    // A pop-up still waiting for the event loop goes with the view.
    restOnIcon(0.5);
    ASSERT_TRUE(popupOpen());
    popup = view.attachedWindow();
    // Takes the content back from this view, since the next one is about to put it in its own
    // pop-up.
    view.detachWindow();
    {
        VLStatusItemView other(services.clock, services.center, services.defaults);
        other.setMouseOverView(&content);
        other.popUpAt(QRect(100, 0, 20, 20));
        popup = other.attachedWindow();
        other.detachWindow();
        // Detached but still alive, waiting for a deletion that is not delivered here. The end of
        // the block destroys the view, which has to delete the pop-up itself.
        ASSERT_FALSE(popup.isNull());
    }
    EXPECT_TRUE(popup.isNull());
}

TEST_F(StatusItemViewTest, MenusAndThePopupHangBesideThePanelNotOverIt)
{
    const QRect item(600, 4, 22, 22);
    // When a horizontal panel along the top holds the item, the anchor keeps the item's x and
    // width and takes the panel's y and height. So (600, 4, 22, 22) in a panel 30 high becomes
    // (600, 0, 22, 30), and a pop-up hung from it clears the whole panel. In the other cases the
    // item comes back unchanged.
    const struct {
        QRect panel;
        QRect anchor;
    } cases[] = {
        {QRect(0, 0, 1280, 30), QRect(600, 0, 22, 30)}, // along the top
        {QRect(0, 770, 1280, 30), item},                // elsewhere: not this item's panel
        {QRect(560, 0, 80, 40), QRect(600, 0, 22, 40)}, // a short tray host
        {QRect(0, 0, 30, 800), item},                   // a vertical panel
        {QRect(), item},                                // none
    };
    for (const auto& c : cases)
        EXPECT_EQ(VLStatusItemView::besidePanel(item, c.panel), c.anchor) << c.panel.y();

    // A click at the top of a 40-point panel: the pop-up hangs below the panel.
    view.setPanelProvider([](const QPoint&) { return QRect(0, 0, 1280, 40); });
    // The anchor of one point at y 14 is stretched over the panel's rows 0 to 39, so the pop-up
    // may start at 40 at the earliest.
    view.popUpAt(QRect(700, 14, 1, 1));
    ASSERT_TRUE(popupOpen());
    EXPECT_GE(view.attachedWindow()->frameGeometry().top(), 40);
    // And at the right edge of the screen it stays on it.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // This call only closes the pop-up still open from above; the next one opens it at the edge.
    // There the content, 250 wide, would run off the screen if it were centred on the point.
    view.popUpAt(QRect(700, 14, 1, 1));
    view.popUpAt(QRect(screen.right(), 14, 1, 1));
    ASSERT_TRUE(popupOpen());
    EXPECT_LE(view.attachedWindow()->frameGeometry().right(), screen.right());
}

TEST_F(StatusItemViewTest, TheMiddleButtonTogglesThePopupAndTheWheelTurnsTheVolume)
{
    QMouseEvent middle(QEvent::MouseButtonPress, QPointF(12, 12), QPointF(612, 12),
                       Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &middle);
    EXPECT_TRUE(popupOpen());
    QCoreApplication::sendEvent(&view, &middle);
    EXPECT_FALSE(popupOpen());

    // Qt reports 120 units for one notch of a common wheel. The pixel delta is left empty, so the
    // view has just the angle to go by.
    const auto wheel = [this](int angle) {
        QWheelEvent event(QPointF(12, 12), QPointF(612, 12), QPoint(), QPoint(0, angle),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&view, &event);
    };
    wheel(120);
    wheel(-240);
    wheel(60); // half a notch: nothing yet
    // 120 gives one step up and -240 two steps down. The 60 that follows adds nothing, so the list
    // holds exactly three.
    EXPECT_EQ(hotKeys, (QStringList{QStringLiteral("VolumeUp"), QStringLiteral("VolumeDown"),
                                    QStringLiteral("VolumeDown")}));
    // The view keeps the remainder between events: 60 + 60 makes a full notch and one more step
    // up.
    wheel(60);
    EXPECT_EQ(hotKeys.last(), QStringLiteral("VolumeUp"));
}

} // namespace
