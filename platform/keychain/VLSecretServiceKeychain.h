#pragma once

#include "VLKeychain.h"

// The freedesktop Secret Service (gnome-keyring, KWallet...) on the session bus, through
// libsecret. An item is stored in the default collection with the attributes "name", "kind" and
// "account" and the label "<kind>: <account>". Calls block the main thread for one exchange
// with the service (and, when the collection is locked, until the user unlocks it).
class VLSecretServiceKeychain : public VLKeychain
{
public:
    // Whether a Secret Service answers on the session bus (a session can be opened with it).
    static bool serviceAvailable();

    bool isPersistent() const override { return true; }
    bool itemExists(const VLKeychainItem& item) override;
    std::optional<QString> findPassword(const VLKeychainItem& item) override;
    bool addItem(const VLKeychainItem& item, const QString& password) override;
    bool changePassword(const VLKeychainItem& item, const QString& password) override;
    bool removeItem(const VLKeychainItem& item) override;

private:
    bool store(const VLKeychainItem& item, const QString& password);
};
