/*
 * Wraps blocking D-Bus calls to one player. Reading, writing and calling all go through request(),
 * which sends the message, waits, and gives either the reply's arguments or nothing; the caller
 * then turns nothing into its own neutral value. Property access uses the standard Properties
 * interface, with the wanted interface passed as the first argument.
 */
#include "VLMprisPeer.h"

#include "VLMprisMetadata.h"
#include "log/VLLog.h"

#include <QDBusMessage>
#include <QDBusVariant>

namespace
{

const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

} // namespace

VLMprisPeer::VLMprisPeer(QDBusConnection connection, QString busName)
    : mConnection(std::move(connection)), mBusName(std::move(busName))
{
}

std::optional<QVariantList> VLMprisPeer::request(const QString& interface, const QString& method,
                                                 const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(mBusName, kObjectPath, interface, method);
    message.setArguments(arguments);
    // QDBus::Block waits without running an event loop, so no slot of this thread runs in the
    // middle of a request.
    const QDBusMessage reply = mConnection.call(message, QDBus::Block, mTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        VLLogf(1, QStringLiteral("MPRIS player %@ did not answer %@: %@"), mBusName, method,
               reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage());
        return std::nullopt;
    }
    return reply.arguments();
}

QVariantMap VLMprisPeer::properties(const QString& interface)
{
    const auto reply = request(kProperties, QStringLiteral("GetAll"), {interface});
    if (!reply || reply->isEmpty())
        return {};
    const QVariant map = VLMprisDemarshal(reply->front());
    return map.typeId() == QMetaType::QVariantMap ? map.toMap() : QVariantMap();
}

QVariant VLMprisPeer::property(const QString& name, const QString& interface)
{
    const auto reply = request(kProperties, QStringLiteral("Get"), {interface, name});
    if (!reply || reply->isEmpty())
        return {};
    return VLMprisDemarshal(reply->front());
}

bool VLMprisPeer::setProperty(const QString& name, const QVariant& value)
{
    // Set takes a variant as its third argument; without the QDBusVariant wrapper the bare type
    // would be sent.
    return request(kProperties, QStringLiteral("Set"),
                   {kPlayerInterface, name, QVariant::fromValue(QDBusVariant(value))})
        .has_value();
}

bool VLMprisPeer::call(const QString& method, const QVariantList& arguments,
                       const QString& interface)
{
    // A method without results answers with an empty list, which still counts as answered.
    return request(interface, method, arguments).has_value();
}
