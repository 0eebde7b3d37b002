// Artwork of mpris:artUrl over http, from a server of the test on 127.0.0.1.
#include "../VLPlayerTestLibrary.h"
#include "VLBusProcess.h"
#include "player/mpris/VLMprisArtworkCache.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace
{

// Answers GET /PATH with the body registered for PATH; "/silent" is never answered.
class PictureServer
{
public:
    // The port is left to the system, so several runs can go side by side; url() reads it back
    // from the server.
    PictureServer()
    {
        mServer.listen(QHostAddress::LocalHost);
        QObject::connect(&mServer, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = mServer.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // A request begins "GET /cover.png HTTP/1.1", so the second word after the split
                // is the path.
                const QByteArray request = socket->readAll();
                const QString path = QString::fromLatin1(request.split(' ').value(1));
                // Counted before the silent case is sorted out, so "/silent" has its count too.
                ++requests[path];
                // The socket stays open without a reply, so the fetch can end only by the cache's
                // own doing.
                if (path == QLatin1String("/silent"))
                    return;
                const QByteArray body = bodies.value(path);
                socket->write("HTTP/1.1 " +
                              QByteArray(bodies.contains(path) ? "200 OK" : "404 No") +
                              "\r\nContent-Length: " + QByteArray::number(body.size()) +
                              "\r\nConnection: close\r\n\r\n" + body);
                // Qt still sends what write() has queued before it closes the connection.
                socket->disconnectFromHost();
            });
        });
    }

    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(mServer.serverPort()).arg(path));
    }

    QMap<QString, QByteArray> bodies;
    std::map<QString, int> requests;

private:
    QTcpServer mServer;
};

TEST(MprisArtwork, FetchedOnceWithinLimits)
{
    PictureServer server;
    server.bodies.insert(QStringLiteral("/cover.png"), VLTestPng(32, 0xff3366cc));
    // Twice the 10000 given to the cache below, so this body is refused for its size although the
    // reply is a 200.
    server.bodies.insert(QStringLiteral("/huge.png"), QByteArray(20000, 'x'));
    server.bodies.insert(QStringLiteral("/text"), QByteArray("not a picture"));
    VLMprisArtworkCache cache(10000, 300);
    QList<QUrl> fetched;
    cache.setFetchedHandler([&fetched](const QUrl& url) { fetched.append(url); });

    const struct {
        const char* path;
        bool picture;
    } cases[] = {{"/cover.png", true},
                 {"/huge.png", false},
                 {"/text", false},
                 {"/missing.png", false},
                 {"/silent", false}};
    // The handler has to report failures as well as pictures, or the wait for the last four cases
    // would run out.
    for (const auto& c : cases) {
        const QUrl url = server.url(QString::fromLatin1(c.path));
        EXPECT_TRUE(cache.image(url).isNull()) << c.path; // not fetched yet
        ASSERT_TRUE(VLRunEventsUntil([&] { return fetched.contains(url); })) << c.path;
        EXPECT_EQ(!cache.image(url).isNull(), c.picture) << c.path;
        EXPECT_EQ(cache.image(url).isNull(), !c.picture) << c.path;
        // The lookups before and after the fetch share one request, also where no picture came of
        // it.
        EXPECT_EQ(server.requests[QString::fromLatin1(c.path)], 1) << c.path;
    }
    EXPECT_EQ(cache.image(server.url("/cover.png")).pixel(0, 0), 0xff3366cc);
}

TEST(MprisArtwork, OtherSchemesAreIgnored)
{
    VLMprisArtworkCache cache;
    int fetched = 0;
    cache.setFetchedHandler([&fetched](const QUrl&) { ++fetched; });
    for (const char* url : {"ftp://127.0.0.1/a.png", "data:image/png;base64,AAAA",
                            "file:///etc/passwd", "javascript:alert(1)"})
        EXPECT_TRUE(cache.image(QUrl(QString::fromLatin1(url))).isNull()) << url;
    // The condition is never met, so events run for the whole wait; without it a fetch started by
    // mistake would have had no chance to report.
    VLRunEventsUntil([] { return false; }, 50);
    EXPECT_EQ(fetched, 0);
}

} // namespace
