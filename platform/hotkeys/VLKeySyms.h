#pragma once

#include <cstdint>

// The X11 side of the key table: keysyms and core modifier bits for the program's key codes and
// modifier flags. Command is the Control key, Control the Super key, Option the Alt key, as in the
// key table.
namespace VLKeySyms
{
// The keysym of a key code; 0 for a code without one.
uint32_t keySymForKeyCode(int keyCode);
// The X modifier bits (ShiftMask, ControlMask, Mod1Mask, Mod4Mask) of modifier flags.
uint16_t modifiersForFlags(unsigned flags);
} // namespace VLKeySyms
