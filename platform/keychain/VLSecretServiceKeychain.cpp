/*
 * Stores and finds passwords through libsecret's blocking calls, and picks between this keychain
 * and the one in memory. Each operation converts the item's three texts to UTF-8, passes them as
 * attributes with the shared schema, and turns a GError into a log line and a plain result. The
 * choice is made once, when desktopKeychain is called; a service that stops answering later makes
 * operations fail rather than switching to memory.
 */
#include "VLSecretServiceKeychain.h"

#include "VLMemoryKeychain.h"
#include "log/VLLog.h"

#include <QFileInfo>

// GLib's headers use "signals" as a name, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace
{

// The entry with a null name ends the attribute list. The attribute names here must match those
// passed in the search, lookup, store and clear calls below.
const SecretSchema* schema()
{
    // Items are found by their three attributes alone, so that one stored by another tool
    // (secret-tool) with the same attributes is found too.
    static const SecretSchema value = {"org.vellicor.Password",
                                       SECRET_SCHEMA_DONT_MATCH_NAME,
                                       {{"name", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                        {"kind", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                        {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                        {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                       0,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr};
    return &value;
}

// The item's attributes as UTF-8, alive as long as the object.
struct Attributes {
    // libsecret receives raw pointers into these arrays, so the object has to stay in scope until
    // the call has returned.
    explicit Attributes(const VLKeychainItem& item)
        : name(item.name.toUtf8()), kind(item.kind.toUtf8()), account(item.account.toUtf8())
    {
    }
    QByteArray name;
    QByteArray kind;
    QByteArray account;
};

// Takes a GError's message (for the log; it never holds the password) and frees it.
QString takeError(GError* error)
{
    // No error gives an empty text, which logFailure and removeItem read as success.
    if (!error)
        return {};
    const QString message = QString::fromUtf8(error->message);
    g_error_free(error);
    return message;
}

// Does nothing without an error, so callers can pass theirs on unconditionally after a call. Takes
// ownership of the error, which must not be used afterwards.
void logFailure(const char* operation, GError* error)
{
    const QString message = takeError(error);
    if (!message.isEmpty())
        VLLog(1, VLFormat(QStringLiteral("Keychain: %@ failed: %@"), operation, message));
}

} // namespace

std::unique_ptr<VLKeychain> VLKeychain::desktopKeychain()
{
    if (VLSecretServiceKeychain::serviceAvailable())
        return std::make_unique<VLSecretServiceKeychain>();
    return std::make_unique<VLMemoryKeychain>();
}

bool VLSecretServiceKeychain::serviceAvailable()
{
    // Without a session bus to name, GLib would launch one of its own (dbus-launch) that
    // outlives the program: a desktop without a bus has no keyring either.
    const QString runtimeBus = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") && !QFileInfo::exists(runtimeBus))
        return false;
    GError* error = nullptr;
    // With OPEN_SESSION, success means that a session was set up with the service, not merely that
    // a proxy object was made.
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    // Frees the error without logging it: a desktop without a keyring is an expected case.
    takeError(error);
    if (!service)
        return false;
    // Gives back the reference obtained for the test; the password calls find the service
    // themselves.
    g_object_unref(service);
    return true;
}

bool VLSecretServiceKeychain::itemExists(const VLKeychainItem& item)
{
    const Attributes a(item);
    GError* error = nullptr;
    // SEARCH_ALL asks for matches in locked collections as well. Neither unlocking nor loading of
    // secrets is requested, so a mere existence test does not ask for the passwords.
    GList* found = secret_password_search_sync(schema(), SECRET_SEARCH_ALL, nullptr, &error, "name",
                                               a.name.constData(), "kind", a.kind.constData(),
                                               "account", a.account.constData(), nullptr);
    logFailure("search", error);
    // A failed search also gives an empty list, so after the log line it counts as "no such item".
    const bool exists = found != nullptr;
    g_list_free_full(found, g_object_unref);
    return exists;
}

std::optional<QString> VLSecretServiceKeychain::findPassword(const VLKeychainItem& item)
{
    const Attributes a(item);
    GError* error = nullptr;
    // Null comes back both for a missing item, with no error set, and for a failure; just the
    // failure is logged.
    gchar* secret =
        secret_password_lookup_sync(schema(), nullptr, &error, "name", a.name.constData(), "kind",
                                    a.kind.constData(), "account", a.account.constData(), nullptr);
    logFailure("lookup", error);
    if (!secret)
        return std::nullopt;
    QString password = QString::fromUtf8(secret);
    secret_password_free(secret); // wipes the copy
    return password;
}

// Serves both adding and changing, because libsecret updates an item that has the same attributes
// in the collection instead of making a second one. Adding an existing item therefore replaces its
// password.
bool VLSecretServiceKeychain::store(const VLKeychainItem& item, const QString& password)
{
    const Attributes a(item);
    // The text a keyring program shows to the user, such as "LastFM (Vellicor): anna" for the
    // account "anna"; lookups go by the attributes, not by this.
    const QByteArray label = (item.kind + QStringLiteral(": ") + item.account).toUtf8();
    QByteArray secret = password.toUtf8();
    GError* error = nullptr;
    const gboolean stored = secret_password_store_sync(
        schema(), SECRET_COLLECTION_DEFAULT, label.constData(), secret.constData(), nullptr, &error,
        "name", a.name.constData(), "kind", a.kind.constData(), "account", a.account.constData(),
        nullptr);
    // Overwrites the UTF-8 copy made here, after the blocking call has finished reading it. The
    // caller's QString is untouched.
    secret.fill('\0');
    logFailure("store", error);
    return stored;
}

bool VLSecretServiceKeychain::addItem(const VLKeychainItem& item, const QString& password)
{
    return store(item, password);
}

bool VLSecretServiceKeychain::changePassword(const VLKeychainItem& item, const QString& password)
{
    // The search comes first because store would create a missing item, whereas a change has to
    // fail then.
    return itemExists(item) && store(item, password);
}

bool VLSecretServiceKeychain::removeItem(const VLKeychainItem& item)
{
    const Attributes a(item);
    GError* error = nullptr;
    // The call's own result is ignored: it is false also when nothing matched, and an item that
    // was not there counts as removed. The error alone tells a failure.
    secret_password_clear_sync(schema(), nullptr, &error, "name", a.name.constData(), "kind",
                               a.kind.constData(), "account", a.account.constData(), nullptr);
    const QString message = takeError(error);
    if (!message.isEmpty()) {
        VLLog(1, VLFormat(QStringLiteral("Keychain: removal failed: %@"), message));
        return false;
    }
    return true;
}
