// The preferences controller's global hot keys: their recorders, the "HotKeys" setting and the
// registry.
#include "VLPrefsController.h"
#include "defaults/VLUserDefaults.h"
#include "hotkeys/VLHotKeyCenter.h"
#include "hotkeys/VLShortcutRecorder.h"
#include "log/VLLog.h"

#include <QCoreApplication>
#include <algorithm>

namespace
{

// One dictionary holds all hot keys, as name to {"Code", "Flags"}. It is read and written whole,
// so a change to one entry starts from the stored dictionary to keep the others.
const QString kHotKeysKey = QStringLiteral("HotKeys");

// A first combination for the hot key `name`. Entries are matched by name, so their order is free,
// and a hot key with no entry, such as "Stop" or "RatingUp", gets no combination from this table.
struct DefaultCombo {
    const char* name;
    int16_t code;
    unsigned flags;
};

// The flags as the original recorders were given them; the recorder keeps the modifier keys.
constexpr DefaultCombo kDefaults[] = {
    {"Vellicor", 100, 0x980128},  {"PlayPause", 49, 0x180000}, {"NextTrack", 124, 0x980000},
    {"PrevTrack", 123, 0x980000}, {"VolumeUp", 126, 0x980000}, {"VolumeDown", 125, 0x980000},
    {"Mute", 46, 0x180000},       {"Shuffle", 1, 0x180000},    {"Repeat", 15, 0x180000},
    {"iTunes", 101, 0x980128},    {"Info", 109, 0x980128},
};

// What each hot key does, in the words of the preferences pane and of a desktop that lists the
// hot keys it binds.
constexpr std::pair<const char*, const char*> kDescriptions[] = {
    {"Vellicor", QT_TRANSLATE_NOOP("VLHotKeysPane", "Show or hide the browser")},
    {"PlayPause", QT_TRANSLATE_NOOP("VLHotKeysPane", "Play or pause")},
    {"NextTrack", QT_TRANSLATE_NOOP("VLHotKeysPane", "Next track")},
    {"PrevTrack", QT_TRANSLATE_NOOP("VLHotKeysPane", "Previous track")},
    {"VolumeUp", QT_TRANSLATE_NOOP("VLHotKeysPane", "Volume up")},
    {"VolumeDown", QT_TRANSLATE_NOOP("VLHotKeysPane", "Volume down")},
    {"Mute", QT_TRANSLATE_NOOP("VLHotKeysPane", "Mute")},
    {"iTunes", QT_TRANSLATE_NOOP("VLHotKeysPane", "Show or hide the media player")},
    {"Info", QT_TRANSLATE_NOOP("VLHotKeysPane", "Show or hide the now-playing window")},
    {"Shuffle", QT_TRANSLATE_NOOP("VLHotKeysPane", "Shuffle on or off")},
    {"Repeat", QT_TRANSLATE_NOOP("VLHotKeysPane", "Next repeat mode")},
    {"Stop", QT_TRANSLATE_NOOP("VLHotKeysPane", "Stop")},
    {"RatingUp", QT_TRANSLATE_NOOP("VLHotKeysPane", "Raise the rating")},
    {"RatingDown", QT_TRANSLATE_NOOP("VLHotKeysPane", "Lower the rating")},
};

// The name of the hot key that `recorder` edits; empty for another recorder.
QString hotKeyNameOf(const VLPrefsController& controller, const VLShortcutRecorder* recorder)
{
    // Compares addresses, so it works only for the controller's own recorders. Both callers pass
    // the address of a reference, which keeps a null `recorder` from matching a recorder that is
    // not connected.
    for (const QString& name : VLPrefsController::hotKeyNames())
        if (controller.recorderForHotKey(name) == recorder)
            return name;
    return {};
}

} // namespace

// These names are the identifiers used throughout: as keys of the stored dictionary, as
// identifiers in the hot key center and as the argument of the command line. Renaming one orphans
// what users have stored under it. The order matters too, since recorderForHotKey uses a name's
// position as an array index.
const QStringList& VLPrefsController::hotKeyNames()
{
    static const QStringList names = {
        QStringLiteral("Vellicor"),  QStringLiteral("PlayPause"),  QStringLiteral("NextTrack"),
        QStringLiteral("PrevTrack"), QStringLiteral("VolumeUp"),   QStringLiteral("VolumeDown"),
        QStringLiteral("Mute"),      QStringLiteral("iTunes"),     QStringLiteral("Info"),
        QStringLiteral("Shuffle"),   QStringLiteral("Repeat"),     QStringLiteral("Stop"),
        QStringLiteral("RatingUp"),  QStringLiteral("RatingDown"),
    };
    return names;
}

QString VLPrefsController::hotKeyDescription(const QString& name)
{
    // The table holds only marked source texts; the translation happens here at each call, so it
    // follows the translator installed at that time. The context must stay "VLHotKeysPane", as in
    // the table, or the lookup falls back to the English text.
    for (const auto& [hotKey, description] : kDescriptions)
        if (name == QLatin1String(hotKey))
            return QCoreApplication::translate("VLHotKeysPane", description);
    return {};
}

QString VLPrefsController::hotKeyCommand(const QString& name)
{
    // The name is appended as it is, without a check or quoting. awakeHotKeys relies on this to
    // build a pattern with the placeholder NAME.
    return QStringLiteral("vellicor --command ") + name;
}

VLShortcutRecorder* VLPrefsController::recorderForHotKey(const QString& name) const
{
    // Must keep the order and the length of hotKeyNames(): "iTunes" is at index 7 there, so
    // iTunesKeyRecorder is at index 7 here. A name added only to the list would read past the end
    // of this array. An entry may be null, which is why callers test the result even for a known
    // name.
    VLShortcutRecorder* const recorders[] = {
        vellicorKeyRecorder,   playKeyRecorder,       nextKeyRecorder,   prevKeyRecorder,
        volUpKeyRecorder,      volDownKeyRecorder,    muteKeyRecorder,   iTunesKeyRecorder,
        nowPlayingKeyRecorder, shuffleKeyRecorder,    repeatKeyRecorder, stopKeyRecorder,
        ratingUpKeyRecorder,   ratingDownKeyRecorder,
    };
    const qsizetype index = hotKeyNames().indexOf(name);
    return index < 0 ? nullptr : recorders[index];
}

// Sets the recorders up in a fixed order: first combinations, then the stored ones over them, then
// registration, and the delegate last. With the delegate set earlier, filling in a recorder could
// report a change and write the first combinations to the settings as if the user had recorded
// them.
void VLPrefsController::awakeHotKeys()
{
    disallowedKeyCombos.clear();
    for (const QString& name : hotKeyNames())
        if (VLShortcutRecorder* recorder = recorderForHotKey(name))
            recorder->setCanCaptureGlobalHotKeys(true);
    for (const DefaultCombo& combo : kDefaults)
        if (VLShortcutRecorder* recorder = recorderForHotKey(QString::fromLatin1(combo.name)))
            recorder->setKeyCombo({combo.code, combo.flags});
    // A stored entry replaces the first combination even when it is empty, so a hot key the user
    // has cleared stays cleared at the next start. Names without a recorder are skipped here but
    // stay in the settings.
    const QVariantMap stored = mPlatform.defaults.dictionaryForKey(kHotKeysKey);
    for (auto entry = stored.begin(); entry != stored.end(); ++entry) {
        VLShortcutRecorder* recorder = recorderForHotKey(entry.key());
        if (!recorder)
            continue;
        const QVariantMap combo = entry.value().toMap();
        // A missing "Code" becomes -1, the code that stands for no key in
        // shortcutRecorderDidChange, where a plain toInt() would give 0. "Flags" is read as a
        // 64-bit number because it was stored as one, so the whole unsigned range survives.
        recorder->setKeyCombo({int16_t(combo.value(QStringLiteral("Code"), -1).toInt()),
                               unsigned(combo.value(QStringLiteral("Flags")).toLongLong())});
    }
    for (const QString& name : hotKeyNames()) {
        VLShortcutRecorder* recorder = recorderForHotKey(name);
        if (!recorder)
            continue;
        registerHotKey(recorder, name);
        // What every hot key holds from the start, so that recording it for another one moves
        // it there instead of leaving two hot keys on one combination.
        const VLKeyCombo combo = recorder->keyCombo();
        if (combo.hasKey())
            disallowedKeyCombos.emplace_back(name, combo.code, combo.flags);
    }
    for (const QString& name : hotKeyNames())
        if (VLShortcutRecorder* recorder = recorderForHotKey(name))
            recorder->setDelegate(this);
    // Without a center the recorders still work and their changes are still stored; only
    // registration and the desktop's bindings are left out.
    if (!hotKeyCenter)
        return;
    switch (hotKeyCenter->binding()) {
    case VLHotKeyCenter::Binding::Program:
        break;
    case VLHotKeyCenter::Binding::Desktop:
        // With this binding the desktop decides on the keys, so the recorders show what it
        // assigned. The handler covers later changes and the direct call covers the assignments
        // that exist already. The handler captures `this`, so the controller must outlive its use
        // by the center.
        hotKeyCenter->setAssignmentsChangedHandler([this] { showDesktopBindings(); });
        showDesktopBindings();
        break;
    case VLHotKeyCenter::Binding::None:
        // Written whatever the log type: the player that raises it comes later.
        VLSystemLog(VLFormat(
            QStringLiteral("Warning: This desktop offers programs no global hot keys (no "
                           "shortcuts portal). Bind \u201c%@\u201d to keys in its keyboard "
                           "settings, NAME one of %@"),
            hotKeyCommand(QStringLiteral("NAME")), hotKeyNames().join(QStringLiteral(", "))));
        break;
    }
}

// Uses hotKeyCenter without a test: it is reached only from awakeHotKeys after the null check
// there and from the center's own handler.
void VLPrefsController::showDesktopBindings()
{
    for (const QString& name : hotKeyNames())
        if (VLShortcutRecorder* recorder = recorderForHotKey(name))
            recorder->setDesktopBinding(hotKeyCenter->assignedTrigger(name));
}

// Registers what the recorder holds at this moment, so the recorder must have its new combination
// before the call. It serves both the first registration and each later change.
void VLPrefsController::registerHotKey(VLShortcutRecorder* recorder, const QString& name)
{
    if (!hotKeyCenter || !recorder)
        return;
    // The identifier stays the same when the combination changes, so the former registration has
    // to go before the new one is made.
    if (hotKeyCenter->hotKeyWithIdentifier(name))
        hotKeyCenter->unregisterHotKey(name);
    const VLHotKey hotKey(
        name, recorder->keyCombo(), [this](const VLHotKey& fired) { hitHotKey(fired); },
        hotKeyDescription(name));
    // Set on each registration, so the mark for a combination held elsewhere also disappears once
    // a free one is recorded.
    recorder->setTaken(hotKeyCenter->registerHotKey(hotKey) == VLHotKeyCenter::Status::Taken);
}

void VLPrefsController::hitHotKey(const VLHotKey& hotKey)
{
    if (performHotkeyAction)
        performHotkeyAction(hotKey.identifier());
}

// Never refuses a combination: each path returns false, and a combination held by another of these
// hot keys is taken from it. Recording 124 with 0x980000, held by "NextTrack", for "VolumeUp"
// finds the "NextTrack" entry, unregisters that hot key and empties its recorder. The change
// report of the "VolumeUp" recorder then stores the combination under its new name.
bool VLPrefsController::shortcutRecorderIsKeyCodeTaken(VLShortcutRecorder& recorder,
                                                       int16_t keyCode, unsigned flags, QString*)
{
    const QString asking = hotKeyNameOf(*this, &recorder);
    auto found = std::find_if(
        disallowedKeyCombos.begin(), disallowedKeyCombos.end(), [&](const auto& entry) {
            // Code and flags must both be equal; the same key with other flags counts as another
            // combination.
            return std::get<1>(entry) == keyCode && std::get<2>(entry) == flags;
        });
    // Recording a hot key's own present combination again leaves everything as it is.
    if (found == disallowedKeyCombos.end() || std::get<0>(*found) == asking)
        return false;
    // The name is copied because erasing invalidates `found`. The entry goes before the other
    // recorder is emptied, since that recorder's change report edits the same list.
    const QString holder = std::get<0>(*found);
    disallowedKeyCombos.erase(found);
    if (!hotKeyCenter || !hotKeyCenter->hotKeyWithIdentifier(holder))
        return false;
    hotKeyCenter->unregisterHotKey(holder);
    if (VLShortcutRecorder* other = recorderForHotKey(holder))
        other->setKeyCombo({}); // its change report stores and registers the empty combination
    return false;
}

// Brings the settings, the list of held combinations and the registration in line with a
// recorder's new combination. It also runs nested, for the hot key that loses its combination in
// shortcutRecorderIsKeyCodeTaken.
void VLPrefsController::shortcutRecorderDidChange(VLShortcutRecorder& recorder, VLKeyCombo combo)
{
    const QString name = hotKeyNameOf(*this, &recorder);
    if (name.isEmpty())
        return;
    QVariantMap hotKeys = mPlatform.defaults.dictionaryForKey(kHotKeysKey);
    hotKeys.insert(name, QVariantMap{{QStringLiteral("Code"), int(combo.code)},
                                     {QStringLiteral("Flags"), qint64(combo.flags)}});
    // The combination it held before is free again.
    std::erase_if(disallowedKeyCombos,
                  [&](const auto& entry) { return std::get<0>(entry) == name; });
    // Code -1 with flags 0 is the empty combination. It is not listed, so any number of hot keys
    // can be without keys and none of them counts as its holder.
    if (combo.code != -1 || combo.flags != 0)
        disallowedKeyCombos.emplace_back(name, combo.code, combo.flags);
    // A failed write is only logged; the registration below still runs, so the new combination
    // works for the rest of this run.
    try {
        mPlatform.defaults.setObject(kHotKeysKey, hotKeys);
    } catch (const std::exception& e) {
        VLLogf(0, QStringLiteral("Cannot write the hot keys: %@"), e.what());
    }
    registerHotKey(&recorder, name);
}
