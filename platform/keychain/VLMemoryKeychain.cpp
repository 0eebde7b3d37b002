/*
 * Keeps passwords in a map keyed by name, kind and account together, so items differing in one of
 * the three are separate entries.
 */
#include "VLMemoryKeychain.h"

bool VLMemoryKeychain::itemExists(const VLKeychainItem& item)
{
    return mPasswords.count(keyOf(item)) != 0;
}

std::optional<QString> VLMemoryKeychain::findPassword(const VLKeychainItem& item)
{
    const auto found = mPasswords.find(keyOf(item));
    if (found == mPasswords.end())
        return std::nullopt;
    return found->second;
}

bool VLMemoryKeychain::addItem(const VLKeychainItem& item, const QString& password)
{
    // emplace leaves an existing entry alone: adding a duplicate returns false and keeps the old
    // password.
    return mPasswords.emplace(keyOf(item), password).second;
}

bool VLMemoryKeychain::changePassword(const VLKeychainItem& item, const QString& password)
{
    const auto found = mPasswords.find(keyOf(item));
    if (found == mPasswords.end())
        return false;
    found->second = password;
    return true;
}

bool VLMemoryKeychain::removeItem(const VLKeychainItem& item)
{
    mPasswords.erase(keyOf(item));
    // Also true when there was no such item, since it is gone either way.
    return true;
}
