/*
 * Plays both ends of the tray protocol over a private session bus: a fake panel with its watcher
 * on one connection, the program's item on another. The item is published and registers its
 * service name with the watcher; the panel then reads properties, sends clicks and fetches the
 * menu by that name. Both ends live in one thread, so calls are sent asynchronously and events are
 * processed until the reply is in. A test starts the watcher itself, because its absence is one of
 * the cases.
 */
#include "VLPrivateSessionBus.h"
#include "tray/VLDBusMenuTypes.h"
#include "tray/VLStatusNotifierItem.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QMenu>
#include <QPoint>
#include <gtest/gtest.h>

namespace
{

// The panel's side: a StatusNotifierWatcher that keeps the names of the items registered.
class Watcher : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
public:
    // Names in the order they came in. A test clears the list to tell a second registration from
    // the first.
    QStringList items;

public slots:
    // Reached over the bus: startWatcher exports the slots, and the class info above gives the
    // interface name they are called under.
    void RegisterStatusNotifierItem(const QString& service) { items.append(service); }
};

// Processes events until the condition holds or 10 seconds have passed. A timeout isn't reported
// here, so callers have to check the result themselves.
void waitFor(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A call from the panel to the item, answered while the test's event loop runs.
QDBusMessage call(QDBusConnection& panel, const QString& service, const QString& interface,
                  const QString& method, const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        service, QStringLiteral("/StatusNotifierItem"), interface, method);
    message.setArguments(arguments);
    // A blocking call would hold up the very thread in which the item has to answer.
    QDBusPendingCall pending = panel.asyncCall(message);
    waitFor([&] { return pending.isFinished(); });
    return pending.reply();
}

// Reads one property of the item by the standard Get call. The value comes wrapped in a D-Bus
// variant, which is taken off here. An error or an empty reply gives an invalid QVariant, so the
// caller's comparison fails instead of the read crashing.
QVariant property(QDBusConnection& panel, const QString& service, const QString& name)
{
    const QDBusMessage reply =
        call(panel, service, QStringLiteral("org.freedesktop.DBus.Properties"),
             QStringLiteral("Get"), {QStringLiteral("org.kde.StatusNotifierItem"), name});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().first().value<QDBusVariant>().variant();
}

class StatusNotifierItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without a running bus the connections below would be useless, so the assertion ends the
        // set-up first.
        ASSERT_TRUE(bus.isRunning());
        panel = bus.connect(QStringLiteral("panel"));
        program = bus.connect(QStringLiteral("program"));
    }

    void startWatcher()
    {
        // The object goes up before the service name: as soon as the name appears, an item may
        // call the watcher, and the object has to be there to answer.
        ASSERT_TRUE(panel.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                                         QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(panel.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));
    }

    // Declared first and so destroyed last: the bus outlives both connections and the watcher.
    VLPrivateSessionBus bus;
    // QDBusConnection has no default constructor. These start as unconnected placeholders until
    // SetUp assigns the real connections.
    QDBusConnection panel{QString()};
    QDBusConnection program{QString()};
    Watcher watcher;
};

} // namespace

TEST_F(StatusNotifierItemTest, WithoutAWatcherThereIsNoTrayToJoin)
{
    EXPECT_FALSE(VLStatusNotifierItem::isWatcherAvailable(program));
    startWatcher();
    EXPECT_TRUE(VLStatusNotifierItem::isWatcherAvailable(program));
}

TEST_F(StatusNotifierItemTest, RegistersWithTheWatcherAndAgainWhenTheWatcherComesBack)
{
    startWatcher();
    VLStatusNotifierItem item(program);
    bool registered = false;
    QObject::connect(&item, &VLStatusNotifierItem::registered, [&] { registered = true; });
    ASSERT_TRUE(item.publish());
    // The registration completes only while events are processed, after publish has returned, so
    // the list can't be checked before this signal.
    waitFor([&] { return registered; });
    ASSERT_EQ(watcher.items, QStringList{item.serviceName()});
    EXPECT_TRUE(item.serviceName().startsWith(QStringLiteral("org.kde.StatusNotifierItem-")));

    // The panel restarts: its new watcher hears of the item again.
    panel.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    // Cleared while no watcher owns the name, so whatever is in the list afterwards was sent to
    // the new one.
    watcher.items.clear();
    panel.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    waitFor([&] { return !watcher.items.isEmpty(); });
    EXPECT_EQ(watcher.items, QStringList{item.serviceName()});
}

TEST_F(StatusNotifierItemTest, ThePanelReadsTheIconTheStatusAndTheToolTipWithTheCover)
{
    startWatcher();
    VLStatusNotifierItem item(program);
    QImage icon(32, 32, QImage::Format_ARGB32);
    // Half-transparent pure red gives alpha and red different values, 128 and 255, which shows up
    // both a wrong byte order and premultiplied colour.
    icon.fill(QColor(255, 0, 0, 128));
    item.setIcon(icon);
    QImage cover(300, 300, QImage::Format_ARGB32);
    cover.fill(Qt::blue);
    item.setToolTip(QStringLiteral("Neon Alley"), QStringLiteral("Static Parade & Co"), cover);
    ASSERT_TRUE(item.publish());
    const QString service = item.serviceName();

    EXPECT_EQ(property(panel, service, QStringLiteral("Status")).toString(),
              QStringLiteral("Active"));
    EXPECT_EQ(property(panel, service, QStringLiteral("Category")).toString(),
              QStringLiteral("ApplicationStatus"));
    EXPECT_EQ(property(panel, service, QStringLiteral("Id")).toString(),
              QStringLiteral("vellicor"));

    VLStatusNotifierPixmaps pixmaps;
    // The pixmaps arrive as a raw D-Bus argument, which the streaming operator of the type
    // decodes.
    property(panel, service, QStringLiteral("IconPixmap")).value<QDBusArgument>() >> pixmaps;
    ASSERT_FALSE(pixmaps.isEmpty());
    // The sizes end with the largest. It is 48 pixels wide although the icon set was 32, so the
    // item scales up too; at 4 bytes a pixel that makes 9216 bytes.
    const VLStatusNotifierPixmap& largest = pixmaps.last();
    EXPECT_EQ(largest.width, 48);
    EXPECT_EQ(largest.bytes.size(), 48 * 48 * 4);
    // ARGB in network byte order: alpha first.
    EXPECT_EQ(uchar(largest.bytes[0]), 128);
    // Red keeps its full 255 next to an alpha of 128. Premultiplied pixels would hold about 128
    // here.
    EXPECT_EQ(uchar(largest.bytes[1]), 255);
    EXPECT_EQ(largest.toImage().pixelColor(5, 5), QColor(255, 0, 0, 128));

    VLStatusNotifierToolTip toolTip;
    property(panel, service, QStringLiteral("ToolTip")).value<QDBusArgument>() >> toolTip;
    EXPECT_EQ(toolTip.title, QStringLiteral("Neon Alley"));
    // The text is sent as markup, so the plain ampersand passed to setToolTip comes out as an
    // entity.
    EXPECT_EQ(toolTip.text, QStringLiteral("Static Parade &amp; Co"));
    ASSERT_EQ(toolTip.icons.size(), 1);
    EXPECT_EQ(toolTip.icons[0].toImage().pixelColor(10, 10), QColor(Qt::blue));

    item.setStatus(QStringLiteral("Passive"));
    // A status set after publishing is seen by the next read, without publishing again.
    EXPECT_EQ(property(panel, service, QStringLiteral("Status")).toString(),
              QStringLiteral("Passive"));
}

TEST_F(StatusNotifierItemTest, ThePanelsClicksArriveWithTheirPoints)
{
    startWatcher();
    VLStatusNotifierItem item(program);
    ASSERT_TRUE(item.publish());
    QStringList received;
    QObject::connect(&item, &VLStatusNotifierItem::activated, [&](QPoint p) {
        received.append(QStringLiteral("activate %1,%2").arg(p.x()).arg(p.y()));
    });
    QObject::connect(&item, &VLStatusNotifierItem::contextMenuRequested, [&](QPoint p) {
        received.append(QStringLiteral("menu %1,%2").arg(p.x()).arg(p.y()));
    });
    QObject::connect(&item, &VLStatusNotifierItem::secondaryActivated, [&](QPoint p) {
        received.append(QStringLiteral("middle %1,%2").arg(p.x()).arg(p.y()));
    });
    QObject::connect(&item, &VLStatusNotifierItem::scrolled, [&](int delta, Qt::Orientation o) {
        received.append(
            QStringLiteral("scroll %1 %2").arg(delta).arg(o == Qt::Vertical ? 'v' : 'h'));
    });
    const QString itemInterface = QStringLiteral("org.kde.StatusNotifierItem");
    // Each call waits for its reply before the next is sent, which keeps the order of `received`
    // fixed.
    call(panel, item.serviceName(), itemInterface, QStringLiteral("Activate"), {10, 20});
    call(panel, item.serviceName(), itemInterface, QStringLiteral("ContextMenu"), {30, 40});
    call(panel, item.serviceName(), itemInterface, QStringLiteral("SecondaryActivate"), {50, 60});
    // The orientation is matched whatever its case: "vertical" here, "Horizontal" below. The delta
    // passes through with its sign, -120 and 1.
    call(panel, item.serviceName(), itemInterface, QStringLiteral("Scroll"),
         {-120, QStringLiteral("vertical")});
    call(panel, item.serviceName(), itemInterface, QStringLiteral("Scroll"),
         {1, QStringLiteral("Horizontal")});
    EXPECT_EQ(received,
              (QStringList{QStringLiteral("activate 10,20"), QStringLiteral("menu 30,40"),
                           QStringLiteral("middle 50,60"), QStringLiteral("scroll -120 v"),
                           QStringLiteral("scroll 1 h")}));
}

TEST_F(StatusNotifierItemTest, TheItemsMenuIsPublishedBesideItForThePanelToDraw)
{
    startWatcher();
    VLStatusNotifierItem bare(program, QStringLiteral("bare"));
    ASSERT_TRUE(bare.publish());
    // An item without a menu still answers the property, with a fixed path that stands for none.
    EXPECT_EQ(
        property(panel, bare.serviceName(), QStringLiteral("Menu")).value<QDBusObjectPath>().path(),
        QStringLiteral("/NO_DBUSMENU"));

    // `bare` is still alive and holds the path /StatusNotifierItem on `program`, so the second
    // item needs a connection of its own.
    QDBusConnection other = bus.connect(QStringLiteral("program-with-menu"));
    VLStatusNotifierItem item(other);
    QMenu menu(QStringLiteral("statusMenu"));
    menu.addAction(QStringLiteral("Quit Vellicor"));
    item.setMenu(&menu);
    ASSERT_TRUE(item.publish());
    const QString path =
        property(panel, item.serviceName(), QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    EXPECT_EQ(path, QStringLiteral("/MenuBar"));
    // The menu has its own path and interface, and the helper `call` is tied to the item's path,
    // so the message is built by hand.
    QDBusMessage message = QDBusMessage::createMethodCall(item.serviceName(), path,
                                                          QStringLiteral("com.canonical.dbusmenu"),
                                                          QStringLiteral("GetLayout"));
    // Asks for the layout from the root, item 0, down to any depth, -1, with no limit on the
    // properties returned.
    message.setArguments({0, -1, QStringList()});
    QDBusPendingCall pending = panel.asyncCall(message);
    waitFor([&] { return pending.isFinished(); });
    ASSERT_EQ(pending.reply().type(), QDBusMessage::ReplyMessage)
        << pending.reply().errorMessage().toStdString();
    VLDBusMenuLayoutItem layout;
    // The layout is the second value of the reply; the first is its revision number.
    pending.reply().arguments().at(1).value<QDBusArgument>() >> layout;
    ASSERT_EQ(layout.children.size(), 1);
    EXPECT_EQ(layout.children.at(0).properties.value(QStringLiteral("label")).toString(),
              QStringLiteral("Quit Vellicor"));
}

#include "VLStatusNotifierItemTests.moc"
