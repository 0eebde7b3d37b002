#pragma once

#include "VLHotKeyCenter.h"

#include <QString>
#include <map>
#include <memory>
#include <vector>

class QSocketNotifier;
struct xcb_connection_t;

// The hot-key registry of an X11 desktop: passive key grabs on the root window through a
// connection of its own, each combination grabbed also with Num Lock and Caps Lock held so that
// the locks do not stop it firing. A combination that another program grabbed first is reported
// as taken (and logged). Without an X server it says so once in the log and registers nothing.
// For X11 sessions only: under XWayland a grab sees only the keys typed into the program's own
// windows. Main thread only; presses are read on the main thread.
class VLXcbHotKeyCenter : public VLHotKeyCenter
{
public:
    // Connects to the X server named by `display`; empty: the desktop's (DISPLAY), when the
    // program's windows are on X11.
    explicit VLXcbHotKeyCenter(const QString& display = {});
    ~VLXcbHotKeyCenter() override;
    VLXcbHotKeyCenter(const VLXcbHotKeyCenter&) = delete;
    VLXcbHotKeyCenter& operator=(const VLXcbHotKeyCenter&) = delete;

    bool isAvailable() const { return mConnection != nullptr; }

    const VLHotKey* hotKeyWithIdentifier(const QString& identifier) const override;
    Status registerHotKey(const VLHotKey& hotKey) override;
    void unregisterHotKey(const QString& identifier) override;

    // Reads the key presses that have arrived and fires their hot keys. Called when the
    // connection is readable; tests call it to take presses without an event loop turn.
    void readEvents();

private:
    struct Grab {
        uint8_t keycode = 0;
        uint16_t modifiers = 0; // without the lock variants
    };
    struct Entry {
        VLHotKey hotKey;
        std::vector<Grab> grabs;
    };
    struct Disconnect {
        void operator()(xcb_connection_t* connection) const;
    };

    std::vector<uint8_t> keycodesForKeySym(uint32_t keySym) const;
    // Grabs `grab` with every lock variant; on failure releases what it took and answers false.
    bool grabWithLocks(const Grab& grab, bool* taken);
    void ungrabWithLocks(const Grab& grab);
    std::vector<uint16_t> lockVariants() const;
    void readLockModifiers();

    std::unique_ptr<xcb_connection_t, Disconnect> mConnection;
    uint32_t mRoot = 0;
    uint16_t mNumLock = 0;
    std::unique_ptr<QSocketNotifier> mNotifier;
    std::map<QString, Entry> mHotKeys;
};
