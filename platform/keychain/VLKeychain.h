#pragma once

#include <QString>
#include <memory>
#include <optional>

// The three texts that identify one keychain item, in the order every operation takes them.
struct VLKeychainItem {
    QString name;    // "application password"
    QString kind;    // "LastFM (Vellicor)"
    QString account; // the user name
};

// Where the program keeps a password: the desktop's keyring, or this run's memory when there is
// none. Main thread only. The password passes through these calls and is never logged.
class VLKeychain
{
public:
    virtual ~VLKeychain() = default;

    // Whether passwords outlive the run (false: kept in memory for this run only).
    virtual bool isPersistent() const = 0;

    virtual bool itemExists(const VLKeychainItem& item) = 0;
    // The item's password; none when there is no such item or it cannot be read.
    virtual std::optional<QString> findPassword(const VLKeychainItem& item) = 0;
    // Adds a new item; false when it could not be stored.
    virtual bool addItem(const VLKeychainItem& item, const QString& password) = 0;
    // Replaces the password of an existing item; false when there is no such item or it failed.
    virtual bool changePassword(const VLKeychainItem& item, const QString& password) = 0;
    // Removes the item; true when it is gone afterwards.
    virtual bool removeItem(const VLKeychainItem& item) = 0;

    // The Secret Service on the session bus when one answers; otherwise a keychain in memory.
    static std::unique_ptr<VLKeychain> desktopKeychain();
};
