// The tray icon's clicks and its hover pop-up, driven as the window system drives them (the
// mouse's place on the screen, entering and leaving), on the manual clock.
#include "VLTestPlatform.h"
#include "controls/VLMenuItems.h"
#include "displays/VLAttachedWindow.h"
#include "displays/VLMouseOverImageView.h"
#include "displays/VLStatusItemView.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace
{

// An icon docked at (600, 0) of a panel along the top of the screen, with the pop-up's content.
class StatusItemViewTest : public ::testing::Test
{
protected:
    StatusItemViewTest()
    {
        services.defaults.setObject(QStringLiteral("PopUpDelay"), 0.5);
        view.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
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
    ~StatusItemViewTest() override { services.center.removeObserver(this); }

    // The mouse onto the icon, resting there for `seconds`.
    void restOnIcon(double seconds)
    {
        QCursor::setPos(612, 12);
        view.mouseEntered();
        services.clock.advance(seconds);
    }
    // The mouse moves to `point`, leaving the icon (or the pop-up).
    void leaveTo(const QPoint& point, bool popupArea = false)
    {
        QCursor::setPos(point);
        view.mouseExited(popupArea);
    }
    bool popupOpen() const { return view.attachedWindow() != nullptr; }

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
    services.clock.advance(0.1);
    ASSERT_TRUE(popupOpen());
    VLAttachedWindow* popup = view.attachedWindow();
    EXPECT_TRUE(popup->isBelow());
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
    leaveTo(QPoint(300, 10));
    EXPECT_FALSE(popupOpen());
    EXPECT_EQ(content.parentWidget(), nullptr) << "the content is handed back";
}

TEST_F(StatusItemViewTest, LeavingThePopupBackOntoTheIconClosesItUntilTheIconIsLeft)
{
    restOnIcon(0.5);
    ASSERT_TRUE(popupOpen());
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
    view.mouseEntered();
    services.clock.advance(1.0);
    EXPECT_FALSE(popupOpen());

    // Pressed until the status menu closes, whoever gets the mouse-up.
    QMenu other(QStringLiteral("other"));
    services.center.post(VLMenuDidEndTrackingNotification(), QVariant::fromValue<QObject*>(&other));
    EXPECT_TRUE(view.isHighlighted());
    QMenu status(QStringLiteral("statusMenu"));
    services.center.post(VLMenuDidEndTrackingNotification(),
                         QVariant::fromValue<QObject*>(&status));
    EXPECT_FALSE(view.isHighlighted());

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
    EXPECT_EQ(hotKeys, QStringList{QStringLiteral("Vellicor")});
    EXPECT_EQ(menuRequests, 0);

    VLMouseOverImageView artwork(services.center);
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&artwork, &click);
    EXPECT_EQ(hotKeys.size(), 2);
}

TEST_F(StatusItemViewTest, WithThePopupSwitchedOffTheMouseOpensNothing)
{
    view.removeMouseOverListener();
    QCursor::setPos(612, 12);
    QEnterEvent enter(QPointF(12, 12), QPointF(12, 12), QPointF(612, 12));
    QCoreApplication::sendEvent(&view, &enter);
    services.clock.advance(1.0);
    EXPECT_FALSE(popupOpen());
}

TEST_F(StatusItemViewTest, ATrayWithoutHoverOpensThePopupAtItsPointAndClosesItOnTheNext)
{
    view.popUpAt(QRect(900, 780, 1, 1));
    ASSERT_TRUE(popupOpen());
    EXPECT_FALSE(view.attachedWindow()->isBelow()) << "a panel at the bottom: above the point";
    EXPECT_LE(view.attachedWindow()->frameGeometry().bottom(), 780);
    view.popUpAt(QRect(900, 780, 1, 1));
    EXPECT_FALSE(popupOpen());
}

} // namespace
