#pragma once

#include <QDBusConnection>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

// One MPRIS player on the bus, reached by its bus name at /org/mpris/MediaPlayer2. Every call
// waits at most timeoutMs for the reply; an error or a time-out is written to the log and answered
// with the neutral value (an empty map, an invalid variant, false). Main thread.
class VLMprisPeer
{
public:
    static inline const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
    static inline const QString kRootInterface = QStringLiteral("org.mpris.MediaPlayer2");
    static inline const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

    VLMprisPeer(QDBusConnection connection, QString busName);

    const QString& busName() const { return mBusName; }
    void setTimeout(int milliseconds) { mTimeoutMs = milliseconds; }

    // Every property of `interface`, with D-Bus containers opened (VLMprisDemarshal).
    QVariantMap properties(const QString& interface = kPlayerInterface);
    QVariant property(const QString& name, const QString& interface = kPlayerInterface);
    bool setProperty(const QString& name, const QVariant& value);
    // A method of the Player interface (or of `interface`); whether the player answered.
    bool call(const QString& method, const QVariantList& arguments = {},
              const QString& interface = kPlayerInterface);

private:
    // The reply's arguments; none (and a log line) on an error or a time-out.
    std::optional<QVariantList> request(const QString& interface, const QString& method,
                                        const QVariantList& arguments);

    QDBusConnection mConnection;
    QString mBusName;
    int mTimeoutMs = 2000;
};
