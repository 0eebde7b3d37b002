/*
 * Sends left-button events to a scan button and compares the notifications it posts, in order,
 * with the expected list; a second test checks how far a cell's title rectangle is inset. The
 * observer writes into a local list whose address is also its registration key, so it is removed
 * before that list goes away.
 */
#include "controls/VLScanButton.h"
#include "controls/VLTableViewTextFieldCell.h"
#include "notifications/VLNotificationCenter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStringList>
#include <gtest/gtest.h>

namespace
{

void click(QWidget* widget, QEvent::Type type)
{
    const QPointF at(4, 4);
    // A press counts the left button among those held down; a release does not, because Qt reports
    // the state after the button came up.
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

TEST(VLScanButton, PressAndReleasePostTheScanNotificationsWithItsLabel)
{
    VLNotificationCenter center;
    QStringList posted;
    for (const char* name : {"startScanTimer", "stopScanTimer"})
        center.addObserver(&posted, QString::fromLatin1(name), [&posted](const VLNotification& n) {
            posted << n.name + QLatin1Char(' ') + n.object.toString();
        });
    // Tag 7 shows that a tag other than 0 and 1 is also announced as "next".
    const std::pair<int, const char*> cases[] = {{0, "back"}, {1, "next"}, {7, "next"}};
    for (const auto& [tag, label] : cases) {
        posted.clear();
        VLScanButton button(center, tag, QStringLiteral("deskControllerFF.png"), QString());
        button.resize(28, 28);
        click(&button, QEvent::MouseButtonPress);
        EXPECT_TRUE(button.isDown());
        click(&button, QEvent::MouseButtonRelease);
        const QString name = QString::fromLatin1(label);
        EXPECT_EQ(posted, QStringList({QStringLiteral("startScanTimer ") + name,
                                       QStringLiteral("stopScanTimer ") + name}))
            << "tag " << tag;
    }
    center.removeObserver(&posted);
}

TEST(VLTableViewTextFieldCell, TheTextStandsTwoPointsInFromTheLeft)
{
    EXPECT_EQ(VLTableViewTextFieldCell::titleRect(QRect(10, 20, 100, 18)), QRect(12, 20, 98, 18));
}

} // namespace
