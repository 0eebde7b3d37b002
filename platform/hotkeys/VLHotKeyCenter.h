#pragma once

#include "VLHotKey.h"

#include <QString>
#include <functional>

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

    // Who decides which keys fire the hot keys.
    enum class Binding {
        Program, // the registry grabs the combinations it is given
        Desktop, // the desktop binds them, taking the combinations as wishes; its settings
                 // change them
        None,    // the desktop gives programs no global hot keys
    };

    virtual ~VLHotKeyCenter() = default;

    virtual Binding binding() const { return Binding::Program; }
    // With Binding::Desktop: the desktop's text of the keys it assigned to `identifier` ("Ctrl+
    // Alt+Space"); empty while it assigned none.
    virtual QString assignedTrigger(const QString& identifier) const
    {
        (void)identifier;
        return {};
    }
    // With Binding::Desktop: `handler` is called on the main thread whenever the desktop assigns
    // or changes keys.
    virtual void setAssignmentsChangedHandler(std::function<void()> handler) { (void)handler; }

    // The hot key registered under `identifier`; none: nullptr.
    virtual const VLHotKey* hotKeyWithIdentifier(const QString& identifier) const = 0;
    // Registers `hotKey`, replacing one of the same identifier.
    virtual Status registerHotKey(const VLHotKey& hotKey) = 0;
    virtual void unregisterHotKey(const QString& identifier) = 0;
};
