#pragma once

#include <QString>
#include <cstdint>

struct VLKeyCombo;

// The X11 side of the key table: keysyms and core modifier bits for the program's key codes and
// modifier flags. Command is the Control key, Control the Super key, Option the Alt key, as in the
// key table.
namespace VLKeySyms
{
// The keysym of a key code; 0 for a code without one.
uint32_t keySymForKeyCode(int keyCode);
// The X modifier bits (ShiftMask, ControlMask, Mod1Mask, Mod4Mask) of modifier flags.
uint16_t modifiersForFlags(unsigned flags);
// The combination in the notation of the desktop's shortcuts portal: the modifiers in upper case
// (SHIFT, CTRL, ALT, LOGO) and the keysym's name, joined by "+" ("CTRL+ALT+space"); empty for a
// combination without a key or with a key that has no keysym.
QString portalTrigger(const VLKeyCombo& combo);
} // namespace VLKeySyms
