/*
 * Posts notices through the notifier to a small notification server on a private bus and checks
 * what arrives there. The server and the notifier use separate connections, and both are served by
 * the test's own event loop, so it has to be turned before results are read. The id returned for
 * the first notice is what ties the second one to it.
 */
#include "VLPrivateSessionBus.h"
#include "notify/VLFreedesktopNotifier.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

namespace
{

// What one Notify call brought; the icon name and the actions are not kept.
struct ReceivedNotice {
    QString app, summary, body;
    uint replaces;
    QVariantMap hints;
    int timeout;
};

// The desktop's side: a notification server on the private bus.
class NotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    std::vector<ReceivedNotice> received;

public slots:
    // Returns the id being replaced or makes a new one. The count is taken after the notice is
    // stored, so the first gets 1 + 40 = 41, a number that cannot be mistaken for a plain count.
    uint Notify(const QString& app, uint replaces, const QString&, const QString& summary,
                const QString& body, const QStringList&, const QVariantMap& hints, int timeout)
    {
        received.push_back({app, summary, body, replaces, hints, timeout});
        return replaces != 0 ? replaces : uint(received.size() + 40);
    }
};

void waitFor(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

TEST(VLFreedesktopNotifier, PostsTrackChangeNoticesWithArtworkThatReplaceEachOther)
{
    VLPrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    QDBusConnection desktop = bus.connect("desktop");
    NotificationServer server;
    ASSERT_TRUE(desktop.registerObject("/org/freedesktop/Notifications", &server,
                                       QDBusConnection::ExportAllSlots));
    // The name is claimed after the object is registered, so whoever finds the service also finds
    // the object.
    ASSERT_TRUE(desktop.registerService("org.freedesktop.Notifications"));

    VLFreedesktopNotifier notifier(bus.connect("program"));
    QImage art(300, 150, QImage::Format_ARGB32);
    art.fill(Qt::red);
    notifier.post({"Hey Jude", "The Beatles\n1", "Track change", art, 0, false, "context"});
    // Arrival at the server is not enough: the notifier learns the id 41 from the reply, and the
    // second post needs it to replace the first.
    waitFor([&] { return server.received.size() == 1 && notifier.pendingPosts() == 0; });
    notifier.post({"Let It Be", "The Beatles\n1", "Track change", {}, 0, true, "context"});
    waitFor([&] { return server.received.size() == 2; });

    ASSERT_EQ(server.received.size(), 2u);
    const ReceivedNotice& first = server.received[0];
    EXPECT_EQ(first.app, "Vellicor");
    EXPECT_EQ(first.summary, "Hey Jude");
    EXPECT_EQ(first.body, "The Beatles\n1");
    EXPECT_EQ(first.replaces, 0u);
    EXPECT_EQ(first.timeout, -1);
    const QDBusArgument image = first.hints.value("image-data").value<QDBusArgument>();
    int width = 0, height = 0, stride = 0, bits = 0, channels = 0;
    bool alpha = false;
    QByteArray bytes;
    image.beginStructure();
    // The fields have to be read in the order they were written, as each read moves on to the
    // next.
    image >> width >> height >> stride >> alpha >> bits >> channels >> bytes;
    image.endStructure();
    // The 300 by 150 picture is scaled to fit 256 with its proportions kept: 150 * 256 / 300 =
    // 128.
    EXPECT_EQ(width, 256);
    EXPECT_EQ(height, 128);
    EXPECT_EQ(bytes.size(), stride * height);
    EXPECT_EQ(uchar(bytes[0]), 255); // red
    EXPECT_EQ(uchar(bytes[1]), 0);

    const ReceivedNotice& second = server.received[1];
    EXPECT_EQ(second.replaces, 41u);
    // The flag set in the second post turns the timeout from -1, the server's own choice, into 0,
    // which means no expiry.
    EXPECT_EQ(second.timeout, 0);
    EXPECT_FALSE(second.hints.contains("image-data"));
}

TEST(VLFreedesktopNotifier, ADesktopWithoutANotificationServiceShowsNothingAndDoesNotFail)
{
    VLPrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    VLFreedesktopNotifier notifier(bus.connect("lonely"));
    notifier.post({"Title", "Body", "Track change", {}, 0, false, {}});
    // One turn of the loop gives a failed call the chance to be handled; getting past it is the
    // whole check.
    QCoreApplication::processEvents();
    SUCCEED();
}

#include "VLFreedesktopNotifierTests.moc"
