#pragma once

#include <QString>
#include <Qt>

class QKeyEvent;

// Virtual key codes and modifier masks of the program's key handling. Key events from Qt are
// translated into these in one table (VLKeyEvent::fromQt), so handlers read in these codes.
namespace VLKey
{
enum Code : int {
    A = 0,
    S = 1,
    D = 2,
    F = 3,
    H = 4,
    G = 5,
    Z = 6,
    X = 7,
    C = 8,
    V = 9,
    B = 11,
    Q = 12,
    W = 13,
    E = 14,
    R = 15,
    Y = 16,
    T = 17,
    One = 18,
    Two = 19,
    Three = 20,
    Four = 21,
    Six = 22,
    Five = 23,
    Equal = 24,
    Nine = 25,
    Seven = 26,
    Minus = 27,
    Eight = 28,
    Zero = 29,
    RightBracket = 30,
    O = 31,
    U = 32,
    LeftBracket = 33,
    I = 34,
    P = 35,
    Return = 36,
    L = 37,
    J = 38,
    Quote = 39,
    K = 40,
    Semicolon = 41,
    Backslash = 42,
    Comma = 43,
    Slash = 44,
    N = 45,
    M = 46,
    Period = 47,
    Tab = 48,
    Space = 49,
    Grave = 50,
    Delete = 51,
    Escape = 53,
    Command = 55,
    Shift = 56,
    CapsLock = 57,
    Option = 58,
    Control = 59,
    KeypadEnter = 76,
    F5 = 96,
    F6 = 97,
    F7 = 98,
    F3 = 99,
    F8 = 100,
    F9 = 101,
    F11 = 103,
    F10 = 109,
    F12 = 111,
    Home = 115,
    PageUp = 116,
    ForwardDelete = 117,
    F4 = 118,
    End = 119,
    F2 = 120,
    PageDown = 121,
    F1 = 122,
    LeftArrow = 123,
    RightArrow = 124,
    DownArrow = 125,
    UpArrow = 126,
    Unknown = 0xFFFF
};

// Modifier masks as carried in a key event's modifier flags.
enum Mask : unsigned {
    AlphaShiftMask = 1u << 16,
    ShiftMask = 1u << 17,
    ControlMask = 1u << 18,
    AlternateMask = 1u << 19,
    CommandMask = 1u << 20,
    NumericPadMask = 1u << 21,
    FunctionKeyMask = 1u << 23,
    DeviceIndependentModifierFlagsMask = 0xffff0000u
};
} // namespace VLKey

// A key press in the program's codes.
struct VLKeyEvent {
    int keyCode = VLKey::Unknown;
    unsigned modifierFlags = 0;
    QString characters;
    // The key's text as the key gives it without any modifier held (for letters, the lower-case
    // letter); empty for keys that give no text.
    QString charactersIgnoringModifiers;

    static VLKeyEvent fromQt(const QKeyEvent& event);
    static int keyCodeFromQt(int qtKey, const QString& text = {});
    // Command stands for Qt's Control key and Control for Qt's Meta key, as Qt maps them on the
    // original platform.
    static unsigned modifierFlagsFromQt(Qt::KeyboardModifiers modifiers);
    // The reverse of the table: the Qt key of a key code (0 for a code the table lacks), and the
    // Qt modifiers of a set of modifier flags.
    static int qtKeyFromKeyCode(int keyCode);
    static Qt::KeyboardModifiers qtModifiersFromFlags(unsigned flags);
};

// Whether any keyboard modifier key is held now.
bool ModifierKeyDown();
