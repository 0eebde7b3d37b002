/*
 * Holds global hot keys as passive X grabs and fires them when their presses arrive. Registering
 * turns a combination into keycodes, grabs each with the lock variants and keeps the successful
 * grabs in its entry; unregistering releases those that no other entry shares. readEvents() finds
 * the entry again by keycode and modifiers, so grabbing and reading must treat the locks alike.
 * The Num Lock modifier is therefore read in the constructor, before a grab is made.
 */
#include "VLXcbHotKeyCenter.h"

#include "VLKeySyms.h"
#include "log/VLLog.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <cstdlib>
#include <xcb/xcb.h>

namespace
{

constexpr uint32_t kNumLockKeySym = 0xff7f;
// The X error for a key grab that conflicts with one another client already holds.
constexpr uint8_t kBadAccess = 10;

// Xcb allocates replies, errors and events with malloc, so they must go to free and not to delete.
template<typename T> struct FreeReply {
    void operator()(T* reply) const { std::free(reply); }
};
template<typename T> using Reply = std::unique_ptr<T, FreeReply<T>>;

// The desktop's own X server is used only by a program whose windows are there: in tests on the
// offscreen platform it is not.
bool onOtherPlatform()
{
    return QGuiApplication::platformName() != QLatin1String("xcb");
}

// Said once per run, however many registries are made.
void logUnavailable(const QString& display)
{
    static bool said = false;
    if (said)
        return;
    said = true;
    if (display.isEmpty() && onOtherPlatform())
        VLLogf(1, QStringLiteral("Global hot keys are off: the windows are not on X11 (%@)"),
               QGuiApplication::platformName());
    else
        VLLogf(1, QStringLiteral("Global hot keys are off: no X server at \"%@\""),
               display.isEmpty() ? qEnvironmentVariable("DISPLAY") : display);
}

} // namespace

void VLXcbHotKeyCenter::Disconnect::operator()(xcb_connection_t* connection) const
{
    xcb_disconnect(connection);
}

VLXcbHotKeyCenter::VLXcbHotKeyCenter(const QString& display)
{
    const QByteArray name = display.toLocal8Bit();
    // A display named by the caller skips the platform test; only the default one requires the
    // program's windows to be on X11.
    const bool noServer =
        display.isEmpty() && (qEnvironmentVariableIsEmpty("DISPLAY") || onOtherPlatform());
    if (!noServer) {
        int screenNumber = 0;
        // A null name makes xcb read DISPLAY itself. The result is never null, even on failure:
        // the error is kept in the connection object, which still has to be disconnected, as the
        // reset below does.
        mConnection.reset(xcb_connect(name.isEmpty() ? nullptr : name.constData(), &screenNumber));
        if (xcb_connection_has_error(mConnection.get())) {
            mConnection.reset();
        } else {
            xcb_screen_iterator_t screens =
                xcb_setup_roots_iterator(xcb_get_setup(mConnection.get()));
            // Steps to the screen the display name chose, whose root window receives the grabs.
            for (int i = 0; i < screenNumber && screens.rem; ++i)
                xcb_screen_next(&screens);
            mRoot = screens.data->root;
        }
    }
    if (!mConnection) {
        logUnavailable(display);
        return;
    }
    readLockModifiers();
    mNotifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(mConnection.get()),
                                                  QSocketNotifier::Read);
    QObject::connect(mNotifier.get(), &QSocketNotifier::activated, [this] { readEvents(); });
}

// Members are destroyed in reverse order, so the notifier goes before the connection that owns its
// descriptor. Closing the connection makes the server drop the grabs that are left.
VLXcbHotKeyCenter::~VLXcbHotKeyCenter() = default;

void VLXcbHotKeyCenter::readLockModifiers()
{
    xcb_connection_t* c = mConnection.get();
    const std::vector<uint8_t> numLockCodes = keycodesForKeySym(kNumLockKeySym);
    Reply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    if (!mapping)
        return;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    // Which modifier Num Lock sets depends on the keyboard setup. The table has eight rows of
    // perModifier keycodes, and the row number is the bit: Num Lock found in row 4 gives 1 << 4,
    // or 16. If it is in no row, mNumLock stays 0.
    for (int modifier = 0; modifier < 8; ++modifier)
        for (int i = 0; i < perModifier; ++i)
            for (uint8_t numLock : numLockCodes)
                if (codes[modifier * perModifier + i] == numLock)
                    mNumLock = uint16_t(1 << modifier);
}

std::vector<uint8_t> VLXcbHotKeyCenter::keycodesForKeySym(uint32_t keySym) const
{
    xcb_connection_t* c = mConnection.get();
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    Reply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)), nullptr));
    std::vector<uint8_t> found;
    if (!mapping || keySym == 0)
        return found;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perCode = mapping->keysyms_per_keycode;
    // Each keycode has a row of perCode symbols, one per shift level or group, and a match in one
    // of them is enough. The break keeps a keycode from being listed twice. With min_keycode 8,
    // row 30 is keycode 38.
    for (int code = 0; code < count; ++code)
        for (int i = 0; i < perCode; ++i)
            if (syms[code * perCode + i] == keySym) {
                found.push_back(uint8_t(setup->min_keycode + code));
                break;
            }
    return found;
}

// X matches a grab's modifiers exactly, so each lock state needs a grab of its own. With Caps Lock
// 2 and Num Lock 16 the variants are 0, 2, 16 and 18.
std::vector<uint16_t> VLXcbHotKeyCenter::lockVariants() const
{
    constexpr uint16_t capsLock = XCB_MOD_MASK_LOCK;
    if (mNumLock == 0)
        return {0, capsLock};
    return {0, capsLock, mNumLock, uint16_t(capsLock | mNumLock)};
}

bool VLXcbHotKeyCenter::grabWithLocks(const Grab& grab, bool* taken)
{
    xcb_connection_t* c = mConnection.get();
    std::vector<xcb_void_cookie_t> cookies;
    // The requests are all sent before the first check, so the variants do not each wait for a
    // round trip.
    for (uint16_t locks : lockVariants())
        cookies.push_back(xcb_grab_key_checked(c, 1, mRoot, grab.modifiers | locks, grab.keycode,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    bool ok = true;
    for (xcb_void_cookie_t cookie : cookies)
        if (Reply<xcb_generic_error_t> error{xcb_request_check(c, cookie)}) {
            ok = false;
            *taken = *taken || error->error_code == kBadAccess;
        }
    // All variants or none: a hot key that worked only with Num Lock off would seem to fail at
    // random. `taken` is only ever set here, so it adds up over several keycodes.
    if (!ok)
        ungrabWithLocks(grab);
    return ok;
}

void VLXcbHotKeyCenter::ungrabWithLocks(const Grab& grab)
{
    for (uint16_t locks : lockVariants())
        xcb_ungrab_key(mConnection.get(), grab.keycode, mRoot, grab.modifiers | locks);
    // No reply is awaited here, so without the flush the requests could stay in the output buffer
    // and the keys stay grabbed.
    xcb_flush(mConnection.get());
}

// The pointer holds until the same identifier is registered again or unregistered.
const VLHotKey* VLXcbHotKeyCenter::hotKeyWithIdentifier(const QString& identifier) const
{
    auto found = mHotKeys.find(identifier);
    return found == mHotKeys.end() ? nullptr : &found->second.hotKey;
}

VLHotKeyCenter::Status VLXcbHotKeyCenter::registerHotKey(const VLHotKey& hotKey)
{
    // Registering an identifier again replaces it, and its old grabs go first. The new entry is
    // stored before the checks, so a hot key that cannot be grabbed is still found by its
    // identifier.
    unregisterHotKey(hotKey.identifier());
    Entry& entry = mHotKeys.insert_or_assign(hotKey.identifier(), Entry{hotKey, {}}).first->second;
    const VLKeyCombo combo = hotKey.combo();
    if (!combo.hasKey())
        return Status::NoKey;
    if (!mConnection)
        return Status::Unavailable;
    const uint16_t modifiers = VLKeySyms::modifiersForFlags(combo.flags);
    const std::vector<uint8_t> keycodes =
        keycodesForKeySym(VLKeySyms::keySymForKeyCode(combo.code));
    bool taken = false;
    // A symbol can sit on several keys; one successful grab is enough for Registered, even if
    // another key was taken.
    for (uint8_t keycode : keycodes) {
        const Grab grab{keycode, modifiers};
        if (grabWithLocks(grab, &taken))
            entry.grabs.push_back(grab);
    }
    // A press that came in with a reply waits in the connection's queue, where the socket's
    // notifier does not see it.
    QMetaObject::invokeMethod(
        mNotifier.get(), [this] { readEvents(); }, Qt::QueuedConnection);
    if (!entry.grabs.empty())
        return Status::Registered;
    if (taken) {
        VLLogf(1, QStringLiteral("The hot key %@ (%@) is held by another program"),
               hotKey.identifier(), combo.toString());
        return Status::Taken;
    }
    VLLogf(1, QStringLiteral("The hot key %@ (%@) has no key on this keyboard"),
           hotKey.identifier(), combo.toString());
    return Status::Unavailable;
}

void VLXcbHotKeyCenter::unregisterHotKey(const QString& identifier)
{
    auto found = mHotKeys.find(identifier);
    if (found == mHotKeys.end())
        return;
    // Taken out before the erase, so that the search below meets only the other hot keys.
    const std::vector<Grab> grabs = std::move(found->second.grabs);
    mHotKeys.erase(found);
    // Two hot keys may share a combination (a settings file says so); it stays grabbed while
    // one still holds it.
    for (const Grab& grab : grabs) {
        bool held = false;
        for (const auto& [identifier, entry] : mHotKeys)
            for (const Grab& other : entry.grabs)
                held = held || (other.keycode == grab.keycode && other.modifiers == grab.modifiers);
        if (!held)
            ungrabWithLocks(grab);
    }
}

void VLXcbHotKeyCenter::readEvents()
{
    if (!mConnection)
        return;
    const uint16_t locks = uint16_t(XCB_MOD_MASK_LOCK | mNumLock);
    // Runs until the queue is empty, because the notifier reports new data on the socket and not
    // events already queued.
    while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(mConnection.get())}) {
        // The top bit marks events sent by another client and is not part of the type.
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
            continue;
        const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event.get());
        // Drops the locks and, above the low byte, the mouse buttons, to compare with the stored
        // modifiers. Control with Num Lock is 4 + 16 = 20 and becomes 4.
        const uint16_t modifiers = press->state & ~locks & 0xff;
        const VLHotKey* hit = nullptr;
        // When two hot keys share a combination, only the first in identifier order fires.
        for (const auto& [identifier, entry] : mHotKeys)
            for (const Grab& grab : entry.grabs)
                if (!hit && grab.keycode == press->detail && grab.modifiers == modifiers)
                    hit = &entry.hotKey;
        // A copy: the action may register or unregister hot keys.
        if (hit)
            VLHotKey(*hit).fire();
    }
}
