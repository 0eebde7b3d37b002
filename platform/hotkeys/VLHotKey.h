#pragma once

#include "VLKeyCombo.h"

#include <QString>
#include <functional>

// A named global hot key: its identifier, its combination and the action that the registry runs
// with it when the combination is pressed anywhere on the desktop.
class VLHotKey
{
public:
    using Action = std::function<void(const VLHotKey&)>;

    VLHotKey(QString identifier, VLKeyCombo combo, Action action)
        : mIdentifier(std::move(identifier)), mCombo(combo), mAction(std::move(action))
    {
    }

    const QString& identifier() const { return mIdentifier; }
    const VLKeyCombo& combo() const { return mCombo; }
    void fire() const
    {
        if (mAction)
            mAction(*this);
    }

private:
    QString mIdentifier;
    VLKeyCombo mCombo;
    Action mAction;
};
