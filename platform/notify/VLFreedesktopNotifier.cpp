/*
 * Sends each notice as an asynchronous Notify call and remembers the id the service answers with.
 * post() looks up the last id known for the notice's name and passes it along, which makes the
 * service replace that notice instead of adding another. The helpers above the class code turn the
 * icon and the priority into the hints the service expects.
 */
#include "VLFreedesktopNotifier.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace
{

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
constexpr int kMaxIconSide = 256;

// The "image-data" hint: (width, height, rowstride, has alpha, bits per sample, channels, bytes).
QVariant imageHint(const QImage& icon)
{
    // Only an icon with a side over 256 is scaled, keeping its proportions: 1000 x 500 becomes 256
    // x 128, while 64 x 64 stays as it is.
    QImage image = icon;
    if (image.width() > kMaxIconSide || image.height() > kMaxIconSide)
        image =
            image.scaled(kMaxIconSide, kMaxIconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The fixed format makes the constants in the structure below true: alpha present, 8 bits per
    // sample, 4 channels in the order R, G, B, A.
    image = image.convertToFormat(QImage::Format_RGBA8888);
    QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    QDBusArgument argument;
    argument.beginStructure();
    argument << image.width() << image.height() << int(image.bytesPerLine()) << true << 8 << 4
             << bytes;
    argument.endStructure();
    return QVariant::fromValue(argument);
}

// Priorities -2 and -1 give 0 (low), 0 and 1 give 1 (normal), 2 gives 2 (critical). The uchar type
// matters: it makes the hint travel as a D-Bus byte, the type the service specifies.
uchar urgencyFor(int priority)
{
    if (priority < 0)
        return 0;
    return priority >= 2 ? 2 : 1;
}

} // namespace

VLFreedesktopNotifier::VLFreedesktopNotifier(QDBusConnection bus, QString applicationName)
    : mBus(std::move(bus)), mApplicationName(std::move(applicationName))
{
}

void VLFreedesktopNotifier::post(const VLDesktopNotice& notice)
{
    if (!mBus.isConnected())
        return;
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(urgencyFor(notice.priority)));
    hints.insert(QStringLiteral("desktop-entry"), mApplicationName.toLower());
    if (!notice.icon.isNull())
        hints.insert(QStringLiteral("image-data"), imageHint(notice.icon));

    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // An id of 0 tells the service that there is nothing to replace.
    const uint replaces = mShownIds.value(notice.notificationName, 0);
    // The arguments must keep the order and types of the Notify signature. In the last one, the
    // timeout, 0 means that the notice never expires and -1 leaves the time to the service.
    call << mApplicationName << replaces << QString() << notice.title << notice.description
         << QStringList() << hints << (notice.sticky ? 0 : -1);

    ++mPending;
    auto* watcher = new QDBusPendingCallWatcher(mBus.asyncCall(call), this);
    const QString name = notice.notificationName;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, name](QDBusPendingCallWatcher* finished) {
                // Counted down before the reply is examined, so that a failed call does not stay
                // pending.
                --mPending;
                QDBusPendingReply<uint> reply = *finished;
                // An error reply carries no id, so the one stored earlier for this name is kept.
                if (reply.isValid())
                    mShownIds.insert(name, reply.value());
                finished->deleteLater();
            });
}
