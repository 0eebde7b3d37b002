/*
 * Asks polkit over the system bus whether this process may perform an action, and hands the answer
 * to a callback. The helpers build the two structured arguments: a subject that identifies the
 * process, and an empty details map. authenticate() sends the call without blocking, and a watcher
 * turns the reply into authorized, notAuthorized or unavailable.
 */
#include "VLPolkitAuthority.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFile>
#include <unistd.h>

namespace
{

// How long the agent's dialog may stay up before the request counts as refused.
constexpr int kAgentTimeoutMs = 5 * 60 * 1000;
// Lets polkit ask the user through an authentication agent instead of deciding without one.
constexpr uint kAllowUserInteraction = 1;

// The process's start time in clock ticks since boot (field 22 of /proc/self/stat), which polkit
// checks so that a recycled process id cannot borrow an authorization.
quint64 processStartTime()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // The command name in parentheses may hold spaces: count fields after its closing one.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // The text after the parenthesis begins at field 3, so field 22 is at index 19. The last ')'
    // is the one searched for, because the command name may contain one too.
    return fields.size() > 19 ? fields.at(19).toULongLong() : 0;
}

QDBusArgument unixProcessSubject()
{
    QDBusArgument subject;
    subject.beginStructure();
    subject << QStringLiteral("unix-process");
    subject.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QDBusVariant>());
    // The integer widths are part of the D-Bus message: uint32 for pid, uint64 for start-time and
    // int32 for uid.
    const std::pair<QString, QVariant> details[] = {
        {QStringLiteral("pid"), QVariant::fromValue(quint32(::getpid()))},
        {QStringLiteral("start-time"), QVariant::fromValue(processStartTime())},
        {QStringLiteral("uid"), QVariant::fromValue(qint32(::getuid()))},
    };
    for (const auto& [key, value] : details) {
        subject.beginMapEntry();
        // QDBusVariant makes each value a D-Bus variant, matching the value type the map was
        // opened with.
        subject << key << QDBusVariant(value);
        subject.endMapEntry();
    }
    subject.endMap();
    subject.endStructure();
    return subject;
}

QDBusArgument emptyDetails()
{
    QDBusArgument details;
    // Even an empty map must be opened with its types, as the message signature is built from
    // them.
    details.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QString>());
    details.endMap();
    return details;
}

} // namespace

VLPolkitAuthority::VLPolkitAuthority(QDBusConnection systemBus, QObject* parent)
    : QObject(parent), mBus(std::move(systemBus))
{
}

// Without a bus connection, reply runs before this function returns; otherwise it runs later from
// the event loop. If this object is destroyed first, reply is not called for the pending request.
void VLPolkitAuthority::authenticate(const QString& action, Reply reply)
{
    if (!mBus.isConnected()) {
        reply(Answer::unavailable, tr("no system bus"));
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.PolicyKit1"),
                                       QStringLiteral("/org/freedesktop/PolicyKit1/Authority"),
                                       QStringLiteral("org.freedesktop.PolicyKit1.Authority"),
                                       QStringLiteral("CheckAuthorization"));
    // CheckAuthorization takes its arguments by position: subject, action, details, flags,
    // cancellation id.
    call << QVariant::fromValue(unixProcessSubject()) << action
         << QVariant::fromValue(emptyDetails()) << kAllowUserInteraction << QString();
    auto* watcher = new QDBusPendingCallWatcher(mBus.asyncCall(call, kAgentTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [reply = std::move(reply)](QDBusPendingCallWatcher* finished) {
                // The watcher is still emitting its signal here, so it is deleted later rather
                // than at once.
                finished->deleteLater();
                const QDBusMessage answer = finished->reply();
                // A bus error, including a timeout, is reported as unavailable along with its
                // message.
                if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) {
                    reply(Answer::unavailable, answer.errorMessage());
                    return;
                }
                bool authorized = false;
                bool challenge = false;
                const QDBusArgument result = answer.arguments().constFirst().value<QDBusArgument>();
                QMap<QString, QString> details;
                result.beginStructure();
                // The structure must be read in this order. Only authorized affects the answer, so
                // a reply that merely signals a challenge counts as notAuthorized.
                result >> authorized >> challenge >> details;
                result.endStructure();
                reply(authorized ? Answer::authorized : Answer::notAuthorized, QString());
            });
}
