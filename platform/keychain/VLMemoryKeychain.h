#pragma once

#include "VLKeychain.h"

#include <map>
#include <tuple>

// Passwords held in memory for this run only: the keychain of a desktop without a keyring.
class VLMemoryKeychain : public VLKeychain
{
public:
    bool isPersistent() const override { return false; }
    bool itemExists(const VLKeychainItem& item) override;
    std::optional<QString> findPassword(const VLKeychainItem& item) override;
    bool addItem(const VLKeychainItem& item, const QString& password) override;
    bool changePassword(const VLKeychainItem& item, const QString& password) override;
    bool removeItem(const VLKeychainItem& item) override;

private:
    using Key = std::tuple<QString, QString, QString>;
    static Key keyOf(const VLKeychainItem& item) { return {item.name, item.kind, item.account}; }

    std::map<Key, QString> mPasswords;
};
