/*
 * Translates between Qt's key events and the program's own key codes and modifier flags. One table
 * serves both directions for keys: forwards as a hash lookup, backwards as a search through its
 * values. Modifiers are translated bit by bit in a pair of mirrored functions. fromQt joins the
 * forward steps into a whole event, and ModifierKeyDown stands apart, asking for the keyboard's
 * present state.
 */
#include "VLKeyCodes.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <unordered_map>

namespace
{

// Built at the first call and shared by both directions. A new entry needs a code not yet in the
// table: with two Qt keys on one code, the reverse search would return whichever the hash order
// puts first.
const std::unordered_map<int, int>& qtKeyTable()
{
    // Names differ between the two sides in places: Qt's Backspace is Delete here and Qt's Delete
    // is ForwardDelete, while Return and the keypad's Enter keep separate codes.
    static const std::unordered_map<int, int> table = {
        {Qt::Key_A, VLKey::A},
        {Qt::Key_B, VLKey::B},
        {Qt::Key_C, VLKey::C},
        {Qt::Key_D, VLKey::D},
        {Qt::Key_E, VLKey::E},
        {Qt::Key_F, VLKey::F},
        {Qt::Key_G, VLKey::G},
        {Qt::Key_H, VLKey::H},
        {Qt::Key_I, VLKey::I},
        {Qt::Key_J, VLKey::J},
        {Qt::Key_K, VLKey::K},
        {Qt::Key_L, VLKey::L},
        {Qt::Key_M, VLKey::M},
        {Qt::Key_N, VLKey::N},
        {Qt::Key_O, VLKey::O},
        {Qt::Key_P, VLKey::P},
        {Qt::Key_Q, VLKey::Q},
        {Qt::Key_R, VLKey::R},
        {Qt::Key_S, VLKey::S},
        {Qt::Key_T, VLKey::T},
        {Qt::Key_U, VLKey::U},
        {Qt::Key_V, VLKey::V},
        {Qt::Key_W, VLKey::W},
        {Qt::Key_X, VLKey::X},
        {Qt::Key_Y, VLKey::Y},
        {Qt::Key_Z, VLKey::Z},
        {Qt::Key_0, VLKey::Zero},
        {Qt::Key_1, VLKey::One},
        {Qt::Key_2, VLKey::Two},
        {Qt::Key_3, VLKey::Three},
        {Qt::Key_4, VLKey::Four},
        {Qt::Key_5, VLKey::Five},
        {Qt::Key_6, VLKey::Six},
        {Qt::Key_7, VLKey::Seven},
        {Qt::Key_8, VLKey::Eight},
        {Qt::Key_9, VLKey::Nine},
        {Qt::Key_Return, VLKey::Return},
        {Qt::Key_Enter, VLKey::KeypadEnter},
        {Qt::Key_Tab, VLKey::Tab},
        {Qt::Key_Space, VLKey::Space},
        {Qt::Key_Backspace, VLKey::Delete},
        {Qt::Key_Delete, VLKey::ForwardDelete},
        {Qt::Key_Escape, VLKey::Escape},
        {Qt::Key_Left, VLKey::LeftArrow},
        {Qt::Key_Right, VLKey::RightArrow},
        {Qt::Key_Down, VLKey::DownArrow},
        {Qt::Key_Up, VLKey::UpArrow},
        {Qt::Key_Home, VLKey::Home},
        {Qt::Key_End, VLKey::End},
        {Qt::Key_PageUp, VLKey::PageUp},
        {Qt::Key_PageDown, VLKey::PageDown},
        {Qt::Key_Minus, VLKey::Minus},
        {Qt::Key_Equal, VLKey::Equal},
        {Qt::Key_BracketLeft, VLKey::LeftBracket},
        {Qt::Key_BracketRight, VLKey::RightBracket},
        {Qt::Key_Semicolon, VLKey::Semicolon},
        {Qt::Key_Apostrophe, VLKey::Quote},
        {Qt::Key_Backslash, VLKey::Backslash},
        {Qt::Key_Comma, VLKey::Comma},
        {Qt::Key_Slash, VLKey::Slash},
        {Qt::Key_Period, VLKey::Period},
        {Qt::Key_QuoteLeft, VLKey::Grave},
        {Qt::Key_F1, VLKey::F1},
        {Qt::Key_F2, VLKey::F2},
        {Qt::Key_F3, VLKey::F3},
        {Qt::Key_F4, VLKey::F4},
        {Qt::Key_F5, VLKey::F5},
        {Qt::Key_F6, VLKey::F6},
        {Qt::Key_F7, VLKey::F7},
        {Qt::Key_F8, VLKey::F8},
        {Qt::Key_F9, VLKey::F9},
        {Qt::Key_F10, VLKey::F10},
        {Qt::Key_F11, VLKey::F11},
        {Qt::Key_F12, VLKey::F12},
        {Qt::Key_Shift, VLKey::Shift},
        {Qt::Key_Control, VLKey::Command},
        {Qt::Key_Meta, VLKey::Control},
        {Qt::Key_Alt, VLKey::Option},
        {Qt::Key_CapsLock, VLKey::CapsLock},
    };
    return table;
}

} // namespace

// The key alone decides; the text is not used. A key the table lacks, such as Qt::Key_F13, gives
// Unknown.
int VLKeyEvent::keyCodeFromQt(int qtKey, const QString&)
{
    const auto& table = qtKeyTable();
    auto found = table.find(qtKey);
    return found == table.end() ? int(VLKey::Unknown) : found->second;
}

// Each Qt modifier sets its own bit independently of the others. Qt's Shift and Control together
// give ShiftMask (0x20000) and CommandMask (0x100000), so 0x120000.
unsigned VLKeyEvent::modifierFlagsFromQt(Qt::KeyboardModifiers modifiers)
{
    unsigned flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= VLKey::ShiftMask;
    if (modifiers & Qt::ControlModifier)
        flags |= VLKey::CommandMask;
    if (modifiers & Qt::MetaModifier)
        flags |= VLKey::ControlMask;
    if (modifiers & Qt::AltModifier)
        flags |= VLKey::AlternateMask;
    if (modifiers & Qt::KeypadModifier)
        flags |= VLKey::NumericPadMask;
    return flags;
}

// Walks the whole table in the worst case. Code 123 gives Qt::Key_Left, and Unknown gives 0. A
// code of 0 is a real key (A), so just the result 0 means "none", not the argument.
int VLKeyEvent::qtKeyFromKeyCode(int keyCode)
{
    // Each code appears once in the table.
    for (const auto& [qtKey, code] : qtKeyTable())
        if (code == keyCode)
            return qtKey;
    return 0;
}

// The counterpart of modifierFlagsFromQt for the four held modifiers; the Control and Command
// pairing must be the same in both. Other bits are ignored, NumericPadMask among them, so a keypad
// mark does not survive a round trip.
Qt::KeyboardModifiers VLKeyEvent::qtModifiersFromFlags(unsigned flags)
{
    Qt::KeyboardModifiers modifiers;
    if (flags & VLKey::ShiftMask)
        modifiers |= Qt::ShiftModifier;
    if (flags & VLKey::CommandMask)
        modifiers |= Qt::ControlModifier;
    if (flags & VLKey::ControlMask)
        modifiers |= Qt::MetaModifier;
    if (flags & VLKey::AlternateMask)
        modifiers |= Qt::AltModifier;
    return modifiers;
}

VLKeyEvent VLKeyEvent::fromQt(const QKeyEvent& event)
{
    VLKeyEvent key;
    key.keyCode = keyCodeFromQt(event.key(), event.text());
    key.modifierFlags = modifierFlagsFromQt(event.modifiers());
    key.characters = event.text();
    // Qt names a key by the character it gives unmodified (upper case for letters); its own
    // keys (arrows, functions, ...) lie above the Unicode range.
    const int qtKey = event.key();
    // The A key is 0x41, inside the range, and gives "a" even with Shift held. The left arrow is
    // 0x01000012, above it, and falls back to the event's own text.
    if (qtKey >= 0x20 && qtKey <= 0x10FFFF) {
        const char32_t unmodified = char32_t(qtKey);
        // Taken as a full code point, so a character beyond 0xFFFF becomes a proper surrogate
        // pair.
        key.charactersIgnoringModifiers = QString::fromUcs4(&unmodified, 1).toLower();
    } else {
        key.charactersIgnoringModifiers = event.text();
    }
    return key;
}

bool ModifierKeyDown()
{
    // Asks the window system for the state now; keyboardModifiers() would give the state as of the
    // last event Qt handled.
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    // The mask leaves out KeypadModifier, which tells where a key lies and not that a modifier is
    // held.
    return (held & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                    Qt::MetaModifier)) != Qt::NoModifier;
}
