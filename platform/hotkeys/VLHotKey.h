#pragma once

#include "VLKeyCombo.h"

#include <QString>
#include <functional>

// A named global hot key: its identifier, its combination, the action that the registry runs
// with it when the combination is pressed anywhere on the desktop, and what it does in words
// (for a desktop that lists the hot keys it binds).
class VLHotKey
{
public:
    using Action = std::function<void(const VLHotKey&)>;

    VLHotKey(QString identifier, VLKeyCombo combo, Action action, QString description = {})
        : mIdentifier(std::move(identifier)), mCombo(combo), mAction(std::move(action)),
          mDescription(std::move(description))
    {
    }

    const QString& identifier() const { return mIdentifier; }
    const VLKeyCombo& combo() const { return mCombo; }
    // Empty: the identifier stands for it.
    const QString& description() const { return mDescription; }
    void fire() const
    {
        if (mAction)
            mAction(*this);
    }

private:
    QString mIdentifier;
    VLKeyCombo mCombo;
    Action mAction;
    QString mDescription;
};
