/*
 * Translates the program's key codes and modifier flags into X11 keysyms and modifier bits, and
 * builds the portal's trigger text from both. A key code is first turned into a Qt key, and that
 * into a keysym by offset, table or character value. No state is kept besides the constant table.
 */
#include "VLKeySyms.h"

#include "VLKeyCombo.h"
#include "keys/VLKeyCodes.h"

#include <QStringList>
#include <unordered_map>
#include <xkbcommon/xkbcommon.h>

namespace
{

// Qt's own keys (above the Unicode range) and their keysyms.
const std::unordered_map<int, uint32_t>& specialKeySyms()
{
    static const std::unordered_map<int, uint32_t> table = {
        {Qt::Key_Return, 0xff0d},    {Qt::Key_Enter, 0xff8d},    {Qt::Key_Tab, 0xff09},
        {Qt::Key_Backspace, 0xff08}, {Qt::Key_Delete, 0xffff},   {Qt::Key_Escape, 0xff1b},
        {Qt::Key_Left, 0xff51},      {Qt::Key_Up, 0xff52},       {Qt::Key_Right, 0xff53},
        {Qt::Key_Down, 0xff54},      {Qt::Key_Home, 0xff50},     {Qt::Key_End, 0xff57},
        {Qt::Key_PageUp, 0xff55},    {Qt::Key_PageDown, 0xff56}, {Qt::Key_CapsLock, 0xffe5},
        {Qt::Key_Shift, 0xffe1},     {Qt::Key_Control, 0xffe3},  {Qt::Key_Meta, 0xffeb},
        {Qt::Key_Alt, 0xffe9},
    };
    return table;
}

// The X protocol fixes these bit positions. Lock, bit 1, has no constant here and so is never part
// of a result.
constexpr uint16_t kShift = 1 << 0;
constexpr uint16_t kControl = 1 << 2;
constexpr uint16_t kMod1 = 1 << 3;
constexpr uint16_t kMod4 = 1 << 6;

} // namespace

uint32_t VLKeySyms::keySymForKeyCode(int keyCode)
{
    const int qtKey = VLKeyEvent::qtKeyFromKeyCode(keyCode);
    // Both sides number F1 to F12 in sequence, so the offset carries over: F5 is 4 past F1 and
    // gives 0xffbe + 4 = 0xffc2.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return 0xffbe + uint32_t(qtKey - Qt::Key_F1);
    if (auto found = specialKeySyms().find(qtKey); found != specialKeySyms().end())
        return found->second;
    // Latin-1 keys: the keysym is the character, letters in lower case.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return uint32_t(qtKey - Qt::Key_A + 'a');
    // Digits, punctuation and space, such as Qt::Key_Space, 0x20 on both sides.
    if (qtKey >= 0x20 && qtKey <= 0x7e)
        return uint32_t(qtKey);
    return 0;
}

uint16_t VLKeySyms::modifiersForFlags(unsigned flags)
{
    uint16_t modifiers = 0;
    if (flags & VLKey::ShiftMask)
        modifiers |= kShift;
    if (flags & VLKey::CommandMask)
        modifiers |= kControl;
    // Alt on Mod1 and Super on Mod4 is the usual X assignment; it is assumed here, not asked of
    // the server.
    if (flags & VLKey::AlternateMask)
        modifiers |= kMod1;
    if (flags & VLKey::ControlMask)
        modifiers |= kMod4;
    return modifiers;
}

QString VLKeySyms::portalTrigger(const VLKeyCombo& combo)
{
    const uint32_t keySym = combo.hasKey() ? keySymForKeyCode(combo.code) : 0;
    char name[64];
    // The name's length is returned, or a negative number for a keysym that is not valid.
    if (keySym == 0 || xkb_keysym_get_name(keySym, name, sizeof name) <= 0)
        return {};
    QStringList parts;
    const uint16_t modifiers = modifiersForFlags(combo.flags);
    // The order of this list sets the order in the text, whatever the flags. Command and Option
    // with Space give 0x4 | 0x8 = 0xc, hence "CTRL+ALT+space".
    for (const auto& [bit, text] : {std::pair{kShift, "SHIFT"}, std::pair{kControl, "CTRL"},
                                    std::pair{kMod1, "ALT"}, std::pair{kMod4, "LOGO"}})
        if (modifiers & bit)
            parts << QLatin1String(text);
    parts << QString::fromLatin1(name);
    return parts.join(u'+');
}
