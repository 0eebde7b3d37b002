#pragma once

#include "VLPlatform.h"
#include "hotkeys/VLShortcutRecorderDelegate.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

class QCheckBox;
class QMenu;
class QWidget;
class VLApplication;
class VLCrashReportCheck;
class VLHotKey;
class VLHotKeyCenter;
class VLShortcutRecorder;
class VLLoginItems;
class VLStatusItemHost;
struct VLNotification;
class VLUserDefaults;

// The preferences controller: the preferences window's actions and the program's ties to the
// desktop: starting at log-in (an autostart entry), starting with the media player (the
// launcher's autostart entry), the task-bar presence ("LSUIElement" in the settings, which
// takes effect at the next start), the tray item and its pop-up, the update schedule and the
// feedback window. Its class initialiser registers the program's settings table before anything
// reads a setting. Main thread only.
class VLPrefsController : public VLShortcutRecorderDelegate
{
public:
    // Where the program and its launcher are, and how a detached process is started (the
    // program's own processes; tests record them).
    struct Programs {
        QString program;
        QString launcher;
        std::function<bool(const QString& program, const QStringList& arguments)> startDetached;
    };

    // The registered defaults in their order of registration; "SnowLeopard" is "YES" when
    // `systemVersion` (e.g. 0x1058 for 10.5.8) is greater than 0x105F.
    static std::vector<std::pair<QString, QVariant>> defaultsTable(int systemVersion);
    // Registers the table with `defaults`. Runs once, at start-up, before any setting is read.
    static void initialize(VLUserDefaults& defaults, int systemVersion);

    VLPrefsController(const VLPlatform& platform, VLApplication& application,
                      VLLoginItems& loginItems, Programs programs);
    ~VLPrefsController();
    VLPrefsController(const VLPrefsController&) = delete;
    VLPrefsController& operator=(const VLPrefsController&) = delete;

    // ---- Outlets ----
    QWidget* window = nullptr;
    QWidget* mainWin = nullptr;
    QCheckBox* autoLaunch = nullptr;
    QCheckBox* iTunesLaunch = nullptr;
    QCheckBox* dockIcon = nullptr;
    QCheckBox* statusItemBtn = nullptr;
    QMenu* statusMenu = nullptr;
    VLStatusItemHost* statusItem = nullptr; // the tray; none: no tray in this build
    QWidget* feedbackWindow = nullptr;
    VLCrashReportCheck* crashReportCheck = nullptr;

    // Sets the switches from the desktop, registers the hot keys, creates the tray item when its
    // box is on, observes "PopupStatusMenu" and looks for the crash report of an earlier run.
    void awakeFromNib();

    // ---- Actions ----
    void autoLogin(QCheckBox* sender);
    void launchWithITunes(QCheckBox* sender);
    void toggleDockIcon(QCheckBox* sender);
    void relaunch();
    void toggleStatusMenu(QCheckBox* sender);
    void toggleStatusBarControls(QCheckBox* sender);
    // `tag`: 0 at every start, 1 daily, 2 weekly, 3 never; other tags change nothing.
    void updatesIntervalSet(int tag);
    void showFeedbackWindow();

    bool hasDockIcon() const;
    bool isLoginItemInstalled(const QString& path) const;
    void activateStatusMenu();
    void showMenu(const VLNotification& notification);

    const Programs& programs() const { return mPrograms; }

    // ---- Global hot keys ----
    // The recorders of the fourteen hot keys (outlets; none: that hot key keeps its setting).
    VLShortcutRecorder* vellicorKeyRecorder = nullptr;
    VLShortcutRecorder* playKeyRecorder = nullptr;
    VLShortcutRecorder* nextKeyRecorder = nullptr;
    VLShortcutRecorder* prevKeyRecorder = nullptr;
    VLShortcutRecorder* volUpKeyRecorder = nullptr;
    VLShortcutRecorder* volDownKeyRecorder = nullptr;
    VLShortcutRecorder* muteKeyRecorder = nullptr;
    VLShortcutRecorder* shuffleKeyRecorder = nullptr;
    VLShortcutRecorder* repeatKeyRecorder = nullptr;
    VLShortcutRecorder* iTunesKeyRecorder = nullptr;
    VLShortcutRecorder* nowPlayingKeyRecorder = nullptr;
    VLShortcutRecorder* stopKeyRecorder = nullptr;
    VLShortcutRecorder* ratingUpKeyRecorder = nullptr;
    VLShortcutRecorder* ratingDownKeyRecorder = nullptr;
    // The desktop's hot-key registry (outlet; none: nothing is registered).
    VLHotKeyCenter* hotKeyCenter = nullptr;
    // The main controller's command dispatch, run with a hot key's name when it fires; empty:
    // the hot keys do nothing.
    std::function<void(const QString& command)> performHotkeyAction;
    // One entry per combination a hot key holds: name, key code, flags.
    std::vector<std::tuple<QString, int16_t, unsigned>> disallowedKeyCombos;

    // The hot keys' names in their order of registration.
    static const QStringList& hotKeyNames();
    VLShortcutRecorder* recorderForHotKey(const QString& name) const;
    // What the hot key `name` does, in words; empty for another name.
    static QString hotKeyDescription(const QString& name);
    // The command that runs the hot key `name` in the running program ("vellicor --command
    // PlayPause"), for a desktop without global hot keys of its own.
    static QString hotKeyCommand(const QString& name);
    // Start-up of the hot keys: defaults, "HotKeys", registration, then the recorders' delegate.
    // Where the desktop binds the hot keys, the recorders show the keys it assigned from then
    // on; where it offers none, the log says so once with the commands to bind instead.
    void awakeHotKeys();
    void registerHotKey(VLShortcutRecorder* recorder, const QString& name);
    void hitHotKey(const VLHotKey& hotKey);
    bool shortcutRecorderIsKeyCodeTaken(VLShortcutRecorder& recorder, int16_t keyCode,
                                        unsigned flags, QString* reason) override;
    void shortcutRecorderDidChange(VLShortcutRecorder& recorder, VLKeyCombo combo) override;

private:
    void showDesktopBindings();
    static void writeUpdateSchedule(VLUserDefaults& defaults, int tag);

    VLPlatform mPlatform;
    VLApplication& mApplication;
    VLLoginItems& mLoginItems;
    Programs mPrograms;
};

// Keys of settings that belong to the software updater and feedback reporter.
inline const QString VLUpdateScheduleKey = QStringLiteral("UpdateSchedule");
inline const QString VLCheckForUpdatesAtStartupKey = QStringLiteral("CheckForUpdatesAtStartup");
inline const QString VLUpdateCheckIntervalKey = QStringLiteral("UpdateCheckInterval");
inline const QString VLFeedbackLastCrashCheckKey = QStringLiteral("FeedbackLastCrashCheck");
// The task-bar presence: "1" runs the program without a task-bar entry (from the next start).
inline const QString VLUIElementKey = QStringLiteral("LSUIElement");
// The index of the preferences pane shown last.
inline const QString VLRecentPrefsPaneKey = QStringLiteral("Vellicor.prefspanel.recentpage");
// The track-change notice: 0 the floater, 1 a desktop notification.
inline const QString VLTrackChangeNoticeKey = QStringLiteral("TrackChangeNotice");
