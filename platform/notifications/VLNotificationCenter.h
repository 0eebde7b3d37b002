#pragma once

#include "VLNotification.h"

#include <functional>
#include <vector>

// A notification centre: observers register for a name (or every name) and are called, in the
// order they registered, each time a notification of that name is posted. Delivery is synchronous
// on the posting thread. Main thread only.
//
// The program has three: its own in-process centre, the distributed centre that carries the
// media player's notifications, and the workspace's centre (application launch and quit, sleep
// and wake).
class VLNotificationCenter
{
public:
    using Observer = std::function<void(const VLNotification&)>;

    // Registers `observer` for `name` (empty: every name) on behalf of `owner`. An owner removes
    // its observers before it goes away.
    void addObserver(const void* owner, const QString& name, Observer observer);
    // Removes every observer of `owner`, or only those for `name`.
    void removeObserver(const void* owner);
    void removeObserver(const void* owner, const QString& name);

    void post(const VLNotification& notification);
    void post(const QString& name, const QVariant& object = {}, const QVariantMap& userInfo = {});

    bool hasObservers(const QString& name) const;

private:
    struct Entry {
        unsigned long long id;
        const void* owner;
        QString name;
        Observer observer;
    };
    std::vector<Entry> mEntries;
    unsigned long long mNextId = 1;
};
