// A small MPRIS player for the tests, run as its own process on the test's bus: it answers the
// Properties interface with whatever values the test asks for, right or wrong, and takes commands
// on its standard input, one a line:
//   status TEXT       sets PlaybackStatus (sent in PropertiesChanged)
//   good TITLE [ART]  sets well-formed metadata for TITLE, with ART as its mpris:artUrl
//   length SECONDS    the mpris:length of the next "good" track (90 until told)
//   malformed         sets metadata of the wrong types, without a trackid
//   notamap           sets Metadata to a text
//   vanish            quits at the next method call, without answering it
//   quit              quits at once
// It writes "ready" when it holds its bus name, and "called METHOD" for each Player method.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QSocketNotifier>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

namespace
{

const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

void say(const QString& line)
{
    QTextStream(stdout) << line << Qt::endl;
}

class FakePlayer : public QDBusVirtualObject
{
public:
    QVariantMap player{{QStringLiteral("PlaybackStatus"), QStringLiteral("Stopped")},
                       {QStringLiteral("Metadata"), QVariantMap()},
                       {QStringLiteral("Volume"), 1.0},
                       {QStringLiteral("Position"), qlonglong(0)}};
    QVariantMap root{{QStringLiteral("Identity"), QStringLiteral("Fake Player")}};
    bool vanish = false;
    qlonglong length = 90000000; // microseconds

    void change(const QString& name, const QVariant& value)
    {
        player.insert(name, value);
        QDBusMessage signal =
            QDBusMessage::createSignal(kPath, kProperties, QStringLiteral("PropertiesChanged"));
        signal << kPlayer << QVariantMap{{name, value}} << QStringList();
        QDBusConnection::sessionBus().send(signal);
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (vanish)
            ::_exit(0);
        const QVariantList args = message.arguments();
        if (message.interface() == kProperties) {
            const QVariantMap& map = !args.isEmpty() && args[0].toString() == kRoot ? root : player;
            if (message.member() == QLatin1String("GetAll")) {
                connection.send(message.createReply(QVariant(map)));
            } else if (message.member() == QLatin1String("Get") && args.size() == 2) {
                if (map.contains(args[1].toString()))
                    connection.send(message.createReply(
                        QVariant::fromValue(QDBusVariant(map.value(args[1].toString())))));
                else
                    connection.send(message.createErrorReply(
                        QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                        QStringLiteral("No such property")));
            } else if (message.member() == QLatin1String("Set") && args.size() == 3) {
                change(args[1].toString(), args[2].value<QDBusVariant>().variant());
                connection.send(message.createReply());
            }
            return true;
        }
        say(QStringLiteral("called ") + message.member());
        connection.send(message.createReply());
        return true;
    }

    void command(const QString& line)
    {
        const QString verb = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1);
        if (verb == QLatin1String("status")) {
            change(QStringLiteral("PlaybackStatus"), rest);
        } else if (verb == QLatin1String("good")) {
            const QString title = rest.section(QLatin1Char(' '), 0, 0);
            const QString art = rest.section(QLatin1Char(' '), 1);
            QVariantMap metadata{{QStringLiteral("mpris:trackid"),
                                  QVariant::fromValue(QDBusObjectPath("/fake/" + title))},
                                 {QStringLiteral("xesam:title"), title},
                                 {QStringLiteral("xesam:artist"), QStringList{"Fake Artist"}},
                                 {QStringLiteral("xesam:album"), QStringLiteral("Fake Album")},
                                 {QStringLiteral("mpris:length"), length}};
            if (!art.isEmpty())
                metadata.insert(QStringLiteral("mpris:artUrl"), art);
            change(QStringLiteral("Metadata"), metadata);
        } else if (verb == QLatin1String("length")) {
            length = rest.toLongLong() * 1000000;
        } else if (verb == QLatin1String("malformed")) {
            change(QStringLiteral("Metadata"),
                   QVariantMap{{QStringLiteral("xesam:title"), 42},
                               {QStringLiteral("xesam:artist"), QVariantList{1, 2}},
                               {QStringLiteral("xesam:album"), true},
                               {QStringLiteral("mpris:length"), QStringLiteral("long")},
                               {QStringLiteral("xesam:userRating"), 7.5},
                               {QStringLiteral("mpris:artUrl"), 3}});
        } else if (verb == QLatin1String("notamap")) {
            change(QStringLiteral("Metadata"), QStringLiteral("nothing"));
        } else if (verb == QLatin1String("vanish")) {
            vanish = true;
        } else if (verb == QLatin1String("quit")) {
            ::_exit(0);
        }
        say(QStringLiteral("done ") + verb);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString name =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("org.mpris.MediaPlayer2.fake");
    FakePlayer fake;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerVirtualObject(kPath, &fake) || !bus.registerService(name))
        return 1;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&fake, &app] {
        char line[512];
        if (!std::fgets(line, sizeof line, stdin)) {
            app.quit();
            return;
        }
        fake.command(QString::fromLocal8Bit(line).trimmed());
    });
    say(QStringLiteral("ready"));
    return app.exec();
}
