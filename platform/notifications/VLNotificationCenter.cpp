/*
 * Keeps the observers in one list, in the order of registration, and calls the matching ones
 * directly from post(). Each entry gets its own id from a rising counter, which lets post() find
 * an entry again after the list has changed under it. The owner pointer serves only as a key for
 * removal and is compared, not followed.
 */
#include "VLNotificationCenter.h"

#include <algorithm>

void VLNotificationCenter::addObserver(const void* owner, const QString& name, Observer observer)
{
    mEntries.push_back({mNextId++, owner, name, std::move(observer)});
}

void VLNotificationCenter::removeObserver(const void* owner)
{
    std::erase_if(mEntries, [&](const Entry& e) { return e.owner == owner; });
}

void VLNotificationCenter::removeObserver(const void* owner, const QString& name)
{
    std::erase_if(mEntries, [&](const Entry& e) { return e.owner == owner && e.name == name; });
}

void VLNotificationCenter::post(const VLNotification& notification)
{
    // Observers may add or remove observers while being called: deliver to those registered
    // when the post began and still registered when their turn comes.
    std::vector<unsigned long long> ids;
    for (const Entry& e : mEntries)
        if (e.name.isEmpty() || e.name == notification.name)
            ids.push_back(e.id);
    for (unsigned long long id : ids) {
        auto found = std::find_if(mEntries.begin(), mEntries.end(),
                                  [id](const Entry& e) { return e.id == id; });
        if (found == mEntries.end())
            continue;
        // Called through a copy: an observer that removes itself would otherwise destroy the
        // function while it runs, and one that adds another could make the vector move its
        // entries.
        Observer observer = found->observer;
        observer(notification);
    }
}

void VLNotificationCenter::post(const QString& name, const QVariant& object,
                                const QVariantMap& userInfo)
{
    post(VLNotification{name, object, userInfo});
}

bool VLNotificationCenter::hasObservers(const QString& name) const
{
    return std::any_of(mEntries.begin(), mEntries.end(),
                       [&](const Entry& e) { return e.name.isEmpty() || e.name == name; });
}
