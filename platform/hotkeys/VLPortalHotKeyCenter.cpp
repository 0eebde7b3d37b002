/*
 * Binds the program's hot keys through the desktop's GlobalShortcuts portal on D-Bus and runs
 * their actions when the portal reports a press. registerHotKey() stores the hot key and queues
 * bind(), which first creates a session and, once there is one, sends the whole list with
 * BindShortcuts. The answers arrive as Response signals in sessionCreated() and shortcutsBound(),
 * which move mState on. mRequestPath and mRequestSlot track the one subscription for an answer,
 * and mRebind notes changes made while it is awaited. Once mState is Failed, scheduleBinding()
 * starts nothing more.
 */
#include "VLPortalHotKeyCenter.h"

#include "VLKeySyms.h"
#include "log/VLLog.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>

namespace
{

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kObject = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
constexpr int kAvailabilityTimeout = 5000; // ms; the bus may have to start the portal

// A path or a text, as portals give the session handle either way.
QString pathText(const QVariant& value)
{
    // An object path does not turn into text through toString(), so it has to be unpacked by its
    // own type.
    if (value.canConvert<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

VLPortalShortcutList shortcutList(const QVariant& value)
{
    VLPortalShortcutList list;
    // QtDBus leaves a nested structure undecoded as a QDBusArgument, which has to be streamed out;
    // a value already decoded is taken as it is, and any other gives an empty list.
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> list;
    else
        list = value.value<VLPortalShortcutList>();
    return list;
}

} // namespace

VLPortalHotKeyCenter::VLPortalHotKeyCenter(QDBusConnection bus, QString sessionToken)
    : mBus(std::move(bus)), mToken(std::move(sessionToken))
{
    VLPortalShortcut::registerDBusTypes();
    if (!mBus.isConnected())
        return;
    QDBusMessage get = QDBusMessage::createMethodCall(
        kPortal, kObject, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kInterface << QStringLiteral("version");
    // Only the kind of reply counts, not the version: any proper reply shows that the portal runs
    // and has this interface. The call blocks for up to 5 seconds.
    mAvailable =
        mBus.call(get, QDBus::Block, kAvailabilityTimeout).type() == QDBusMessage::ReplyMessage;
    if (!mAvailable)
        return;
    // Portals from 1.18 on want a program outside a sandbox to name itself (its desktop file)
    // before anything else; older ones do not know the call.
    QDBusMessage registration = QDBusMessage::createMethodCall(
        kPortal, kObject, QStringLiteral("org.freedesktop.host.portal.Registry"),
        QStringLiteral("Register"));
    registration << QStringLiteral("vellicor") << QVariantMap();
    // Blocking, so the registration is over before bind() can send CreateSession. The reply is not
    // looked at, since an error from an older portal must not stop the hot keys.
    mBus.call(registration, QDBus::Block, kAvailabilityTimeout);
    // Both signals are taken as whole messages, so the slots check the number of arguments and the
    // session themselves.
    mBus.connect(kPortal, kObject, kInterface, QStringLiteral("Activated"), this,
                 SLOT(activated(QDBusMessage)));
    mBus.connect(kPortal, kObject, kInterface, QStringLiteral("ShortcutsChanged"), this,
                 SLOT(shortcutsChanged(QDBusMessage)));
}

VLPortalHotKeyCenter::~VLPortalHotKeyCenter()
{
    endRequest();
    // Sent without waiting for a reply, so a slow portal does not hold up the destructor.
    if (!mSession.isEmpty())
        mBus.send(QDBusMessage::createMethodCall(kPortal, mSession,
                                                 QStringLiteral("org.freedesktop.portal.Session"),
                                                 QStringLiteral("Close")));
}

QString VLPortalHotKeyCenter::assignedTrigger(const QString& identifier) const
{
    auto found = mAssigned.find(identifier);
    return found == mAssigned.end() ? QString() : found->second;
}

void VLPortalHotKeyCenter::setAssignmentsChangedHandler(std::function<void()> handler)
{
    mAssignmentsChanged = std::move(handler);
}

const VLHotKey* VLPortalHotKeyCenter::hotKeyWithIdentifier(const QString& identifier) const
{
    auto found = mHotKeys.find(identifier);
    // The pointer leads into mHotKeys: unregistering the identifier ends its life, and registering
    // it again changes the hot key it points to.
    return found == mHotKeys.end() ? nullptr : &found->second;
}

VLHotKeyCenter::Status VLPortalHotKeyCenter::registerHotKey(const VLHotKey& hotKey)
{
    // Stored before the portal is considered, so hotKeyWithIdentifier() finds the hot key even
    // when it can never fire.
    mHotKeys.insert_or_assign(hotKey.identifier(), hotKey);
    if (!mAvailable)
        return Status::Unavailable;
    scheduleBinding();
    // Answered before the desktop has been asked; which keys it assigned shows only later, through
    // assignedTrigger().
    return Status::Registered;
}

void VLPortalHotKeyCenter::unregisterHotKey(const QString& identifier)
{
    // The desktop keeps its binding; a press of it is ignored from now on.
    mHotKeys.erase(identifier);
}

void VLPortalHotKeyCenter::scheduleBinding()
{
    // The list under way has been sent already. The note is taken up by the bind() that follows
    // the answer, in sessionCreated() or shortcutsBound().
    if (mState == State::CreatingSession || mState == State::Binding) {
        mRebind = true;
        return;
    }
    if (mBindingScheduled || mState == State::Failed)
        return;
    mBindingScheduled = true;
    // Queued, so that hot keys registered in one go share one request: of three calls in a row,
    // the first queues bind() and the other two return above. With this as the context, the call
    // is dropped if the object is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { bind(); }, Qt::QueuedConnection);
}

VLPortalShortcutList VLPortalHotKeyCenter::shortcuts() const
{
    VLPortalShortcutList list;
    // Lists all the hot keys each time, not just those added since the last binding.
    for (const auto& [identifier, hotKey] : mHotKeys) {
        VLPortalShortcut shortcut{identifier, {}};
        shortcut.properties.insert(QStringLiteral("description"), hotKey.description().isEmpty()
                                                                      ? identifier
                                                                      : hotKey.description());
        // A hot key without a key or keysym is still listed, only without a wish, so the desktop
        // can offer it for assignment.
        if (const QString trigger = VLKeySyms::portalTrigger(hotKey.combo()); !trigger.isEmpty())
            shortcut.properties.insert(QStringLiteral("preferred_trigger"), trigger);
        list.append(shortcut);
    }
    return list;
}

void VLPortalHotKeyCenter::bind()
{
    // Both flags are cleared before the list is built, so a hot key registered after this point
    // asks for a binding of its own.
    mBindingScheduled = false;
    mRebind = false;
    const VLPortalShortcutList list = shortcuts();
    if (mSession.isEmpty()) {
        // Portals of KDE Plasma 5.27 bind only the shortcuts that create the session; later
        // ones only those of BindShortcuts: both get them.
        mState = State::CreatingSession;
        if (!request(QStringLiteral("CreateSession"), {},
                     {{QStringLiteral("session_handle_token"), mToken},
                      {QStringLiteral("shortcuts"), QVariant::fromValue(list)}},
                     SLOT(sessionCreated(uint, QVariantMap))))
            mState = State::Failed;
        // The work goes on in sessionCreated(), which calls bind() again; with mSession set, that
        // call takes the path below.
        return;
    }
    mState = State::Binding;
    // The arguments follow the order of the portal's method; request() adds the map of options as
    // the last one.
    if (!request(
            QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(mSession)), QVariant::fromValue(list), QString()},
            {}, SLOT(shortcutsBound(uint, QVariantMap))))
        mState = State::Failed;
}

bool VLPortalHotKeyCenter::request(const QString& method, QVariantList arguments,
                                   QVariantMap options, const char* slot)
{
    // Only one path and slot are remembered, so the earlier subscription has to go before they are
    // overwritten.
    endRequest();
    // The counter keeps the tokens apart, and with them the request paths: a session token "abc"
    // gives "abc_1", then "abc_2".
    const QString token = QStringLiteral("%1_%2").arg(mToken).arg(++mRequests);
    // The portal derives the path from the caller's unique bus name without its colon and with
    // underscores for dots: ":1.42" and token "abc_1" give a path ending in "/request/1_42/abc_1".
    QString sender = mBus.baseService().mid(1);
    sender.replace(u'.', u'_');
    // Subscribed before the call: the answer may come before the call returns.
    mRequestPath = kObject + QStringLiteral("/request/") + sender + u'/' + token;
    mRequestSlot = slot;
    mBus.connect(kPortal, mRequestPath, kRequest, QStringLiteral("Response"), this, slot);
    options.insert(QStringLiteral("handle_token"), token);
    arguments.append(options);
    QDBusMessage call = QDBusMessage::createMethodCall(kPortal, kObject, kInterface, method);
    call.setArguments(arguments);
    QDBusPendingCall pending = mBus.asyncCall(call);
    auto* watcher = new QDBusPendingCallWatcher(pending, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, method](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                // This reply carries only the path of the request; the outcome comes separately,
                // as the Response signal to the slot.
                const QDBusPendingReply<QDBusObjectPath> reply = *finished;
                if (reply.isError()) {
                    VLLogf(1, QStringLiteral("The desktop's shortcuts portal refused %@: %@"),
                           method, reply.error().message());
                    endRequest();
                    mState = State::Failed;
                    return;
                }
                // A portal older than the predictable request paths answers on another one.
                const QString path = reply.value().path();
                if (!mRequestPath.isEmpty() && path != mRequestPath) {
                    // Saved first, because endRequest() clears mRequestSlot.
                    const char* slot = mRequestSlot;
                    endRequest();
                    mRequestPath = path;
                    mRequestSlot = slot;
                    mBus.connect(kPortal, path, kRequest, QStringLiteral("Response"), this, slot);
                }
            });
    return true;
}

void VLPortalHotKeyCenter::endRequest()
{
    // QtDBus drops a subscription only when given the same path and slot it was made with, which
    // is why both are kept. With no request pending, nothing happens, so callers need not check.
    if (!mRequestPath.isEmpty())
        mBus.disconnect(kPortal, mRequestPath, kRequest, QStringLiteral("Response"), this,
                        mRequestSlot);
    mRequestPath.clear();
    mRequestSlot = nullptr;
}

bool VLPortalHotKeyCenter::failed(const QString& method, uint response)
{
    // The result is true for a failure, and the caller must then stop, as the results hold nothing
    // to use.
    if (response == 0)
        return false;
    // 1: the user cancelled it, 2: ended otherwise.
    VLLogf(1, QStringLiteral("The desktop's shortcuts portal did not %@ (response %@)"), method,
           QString::number(response));
    mState = State::Failed;
    return true;
}

void VLPortalHotKeyCenter::sessionCreated(uint response, const QVariantMap& results)
{
    // A request is answered once; its subscription is dropped before bind() makes the next one.
    endRequest();
    if (failed(QStringLiteral("create the hot keys' session"), response))
        return;
    mSession = pathText(results.value(QStringLiteral("session_handle")));
    if (mSession.isEmpty()) {
        VLLog(1, QStringLiteral("The desktop's shortcuts portal gave no session"));
        mState = State::Failed;
        return;
    }
    // The list is built anew, so it includes hot keys registered while the session was being
    // created.
    bind();
}

void VLPortalHotKeyCenter::shortcutsBound(uint response, const QVariantMap& results)
{
    endRequest();
    if (failed(QStringLiteral("bind the hot keys"), response))
        return;
    mState = State::Bound;
    takeAssignments(shortcutList(results.value(QStringLiteral("shortcuts"))));
    // Hot keys changed since the list was sent are not in the desktop's answer; this sends the
    // whole list again.
    if (mRebind)
        bind();
}

void VLPortalHotKeyCenter::activated(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    // The signal names its session, and those of other sessions are ignored. The test for an empty
    // mSession keeps an argument that yields no text from matching before a session exists.
    if (arguments.size() < 2 || pathText(arguments[0]) != mSession || mSession.isEmpty())
        return;
    auto found = mHotKeys.find(arguments[1].toString());
    // A copy: the action may register or unregister hot keys.
    if (found != mHotKeys.end())
        VLHotKey(found->second).fire();
}

void VLPortalHotKeyCenter::shortcutsChanged(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2 || pathText(arguments[0]) != mSession || mSession.isEmpty())
        return;
    // The signal brings the shortcuts after the session handle, in the same form as the results of
    // BindShortcuts.
    takeAssignments(shortcutList(arguments[1]));
}

void VLPortalHotKeyCenter::takeAssignments(const VLPortalShortcutList& shortcuts)
{
    // Merged into what is known: an identifier that the list leaves out keeps its former trigger,
    // while one listed without a description gets an empty text, meaning no keys assigned.
    for (const VLPortalShortcut& shortcut : shortcuts)
        mAssigned[shortcut.id] =
            shortcut.properties.value(QStringLiteral("trigger_description")).toString();
    // Only the first assignment is logged; later changes reach the handler alone.
    if (!mLoggedAssignments) {
        mLoggedAssignments = true;
        QStringList bound;
        for (const auto& [identifier, trigger] : mAssigned)
            if (!trigger.isEmpty())
                bound << identifier + QStringLiteral(" ") + trigger;
        VLLogf(2, QStringLiteral("The desktop bound the hot keys: %@"),
               bound.isEmpty() ? QStringLiteral("none") : bound.join(QStringLiteral(", ")));
    }
    // Called last, with mAssigned complete, so that the handler can read the new texts through
    // assignedTrigger().
    if (mAssignmentsChanged)
        mAssignmentsChanged();
}
