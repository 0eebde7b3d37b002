#pragma once

#include <QString>
#include <cstdint>

// A key combination in the program's codes: a virtual key code (-1: no key) and modifier flags
// (the masks of VLKey::Mask).
struct VLKeyCombo {
    int16_t code = -1;
    unsigned flags = 0;

    bool hasKey() const { return code != -1; }
    bool operator==(const VLKeyCombo&) const = default;

    // Keeps only the modifier keys (Shift, Control, Option, Command) of `flags`.
    static unsigned modifierKeys(unsigned flags);
    // The combination in the desktop's usual notation ("Ctrl+Alt+Space"); empty without a key.
    QString toString() const;
};
