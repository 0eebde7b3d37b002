/*
 * Reduces flags to the four modifier keys, and spells a combination by translating its code and
 * flags into Qt's and handing them to QKeySequence.
 */
#include "VLKeyCombo.h"

#include "keys/VLKeyCodes.h"

#include <QKeySequence>

unsigned VLKeyCombo::modifierKeys(unsigned flags)
{
    return flags &
           (VLKey::ShiftMask | VLKey::ControlMask | VLKey::AlternateMask | VLKey::CommandMask);
}

QString VLKeyCombo::toString() const
{
    const int qtKey = VLKeyEvent::qtKeyFromKeyCode(code);
    // A code that Qt has no key for gives an empty text too.
    if (!hasKey() || qtKey == 0)
        return {};
    const QKeyCombination combination(VLKeyEvent::qtModifiersFromFlags(flags), Qt::Key(qtKey));
    return QKeySequence(combination).toString(QKeySequence::NativeText);
}
