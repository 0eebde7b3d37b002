#pragma once

#include "VLHotKey.h"

#include <QString>

// The desktop-wide hot-key registry: registered hot keys fire whatever window has the focus.
// Main thread only; hot keys fire on the main thread.
class VLHotKeyCenter
{
public:
    enum class Status {
        Registered,  // the combination fires from now on
        NoKey,       // kept, but without a key it never fires
        Taken,       // another program holds the combination; kept, never fires
        Unavailable, // the desktop offers no global hot keys; kept, never fires
    };

    virtual ~VLHotKeyCenter() = default;

    // The hot key registered under `identifier`; none: nullptr.
    virtual const VLHotKey* hotKeyWithIdentifier(const QString& identifier) const = 0;
    // Registers `hotKey`, replacing one of the same identifier.
    virtual Status registerHotKey(const VLHotKey& hotKey) = 0;
    virtual void unregisterHotKey(const QString& identifier) = 0;
};
