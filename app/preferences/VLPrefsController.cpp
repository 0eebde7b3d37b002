/*
 * Carries out what the preferences window's switches ask for, in the autostart folder, the
 * settings, the tray and the launcher process. The outlets are plain pointers that have to be set
 * before awakeFromNib(), which brings the switches in line with the system and starts the hot
 * keys, the tray item and the crash check; most of them may stay null, and the part concerned is
 * then skipped. Switches whose change fails are set back, so that they go on showing what is in
 * force. A new task-bar setting needs a restart, which relaunch() hands to the launcher.
 */
#include "VLPrefsController.h"

#include "VLCrashReportCheck.h"
#include "VLKillDaemon.h"
#include "VLLoginItems.h"
#include "VLStatusItemHost.h"
#include "alerts/VLAlerts.h"
#include "application/VLApplication.h"
#include "defaults/VLUserDefaults.h"
#include "keys/VLKeyCodes.h"
#include "log/VLLog.h"
#include "notifications/VLNotificationCenter.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QWidget>

namespace
{

// Whether the settings file can be written (or made, when there is none yet).
bool settingsWritable(const VLUserDefaults& defaults)
{
    const QFileInfo file(defaults.path());
    if (file.exists())
        return file.isFile() && file.isWritable();
    // The nearest folder that exists must be one that can be written.
    QString path = file.absolutePath();
    // Climbs one folder at a time: for /home/ann/.config/x/settings with nothing below /home/ann
    // there yet, /home/ann decides. The root is its own parent, which ends the loop.
    for (;;) {
        const QFileInfo info(path);
        if (info.exists())
            return info.isDir() && info.isWritable();
        const QString parent = info.absolutePath();
        if (parent == path)
            return false;
        path = parent;
    }
}

} // namespace

// The application and the login items are held by reference and must outlive the controller.
// Nothing is read or registered until awakeFromNib().
VLPrefsController::VLPrefsController(const VLPlatform& platform, VLApplication& application,
                                     VLLoginItems& loginItems, Programs programs)
    : mPlatform(platform), mApplication(application), mLoginItems(loginItems),
      mPrograms(std::move(programs))
{
}

VLPrefsController::~VLPrefsController()
{
    // The observer added in awakeFromNib() captures `this`, so it has to go before the controller
    // does.
    mPlatform.center.removeObserver(this);
}

void VLPrefsController::awakeFromNib()
{
    if (dockIcon)
        dockIcon->setChecked(hasDockIcon());
    // Taken from the autostart entries rather than from a setting, so an entry removed outside the
    // program shows here as off.
    if (autoLaunch)
        autoLaunch->setChecked(isLoginItemInstalled(mPrograms.program));
    if (iTunesLaunch)
        iTunesLaunch->setChecked(isLoginItemInstalled(mPrograms.launcher));
    awakeHotKeys();
    // Uses the box as it stands, so its state has to be loaded before this call. A null box is
    // turned away in toggleStatusMenu().
    toggleStatusMenu(statusItemBtn);
    mPlatform.center.addObserver(this, QStringLiteral("PopupStatusMenu"),
                                 [this](const VLNotification& n) { showMenu(n); });
    if (crashReportCheck)
        crashReportCheck->checkForCrashReport();
}

void VLPrefsController::autoLogin(QCheckBox* sender)
{
    if (sender->isChecked()) {
        try {
            mLoginItems.add(mPrograms.program, QStringLiteral("Vellicor"),
                            QObject::tr("Start Vellicor when you log in"));
        } catch (const std::exception& e) {
            VLLogf(0, QStringLiteral("Cannot add the log-in item: %@"), e.what());
            sender->setChecked(false);
        }
        return;
    }
    const std::vector<VLLoginItems::Item> items = mLoginItems.items();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].path == mPrograms.program) {
            // The index comes from the list read just above. The loop stops here because the
            // removal shifts the later items.
            mLoginItems.remove(int(i));
            break;
        }
    }
}

void VLPrefsController::launchWithITunes(QCheckBox* sender)
{
    if (sender->isChecked()) {
        try {
            mLoginItems.add(mPrograms.launcher, QStringLiteral("Vellicor Launcher"),
                            QObject::tr("Start Vellicor when a media player starts"));
        } catch (const std::exception& e) {
            VLLogf(0, QStringLiteral("Cannot add the launcher's log-in item: %@"), e.what());
            sender->setChecked(false);
            // Without an entry the launcher is not started either, so the box and the running
            // launcher agree.
            return;
        }
        // Started now as well, so that it works before the next log-in; a failure is not shown.
        mPrograms.startDetached(mPrograms.launcher, {});
        return;
    }
    // Compared by file name and not by full path, so an entry for a launcher in another folder
    // goes too.
    const QString launcherName = QFileInfo(mPrograms.launcher).fileName();
    // Removes one entry per pass and reads the list again, as the indexes have shifted. With
    // launcher, other, launcher, the passes remove index 0, then index 1, and the third finds
    // nothing. A removal that fails also ends the loop, which could otherwise run for ever.
    for (bool removed = true; removed;) {
        removed = false;
        const std::vector<VLLoginItems::Item> items = mLoginItems.items();
        for (size_t i = 0; i < items.size() && !removed; ++i)
            if (QFileInfo(items[i].path).fileName() == launcherName)
                removed = mLoginItems.remove(int(i));
    }
    // Removing the entries affects the next log-in; this ends the launcher that is running now.
    KillDaemon();
}

bool VLPrefsController::hasDockIcon() const
{
    // The setting has the opposite sense: toggleDockIcon() writes "1" to hide the icon and removes
    // the key to show it.
    return !mPlatform.defaults.boolForKey(VLUIElementKey);
}

void VLPrefsController::toggleDockIcon(QCheckBox* sender)
{
    const bool on = sender->isChecked();
    // Checked before writing, and a write can still throw; both ways lead to the same alert and to
    // the box being set back.
    bool written = settingsWritable(mPlatform.defaults);
    if (written) {
        try {
            if (on)
                mPlatform.defaults.removeObject(VLUIElementKey);
            else
                mPlatform.defaults.setObject(VLUIElementKey, QStringLiteral("1"));
        } catch (const std::exception& e) {
            VLLogf(0, QStringLiteral("Cannot write the settings: %@"), e.what());
            written = false;
        }
    }
    if (!written) {
        VLAlertRequest request;
        request.title = QObject::tr("Unsufficient privileges");
        request.text = QObject::tr("Sorry, you must be an administrator to change this setting.");
        mPlatform.alerts.runAlert(request);
        sender->setChecked(!on);
        return;
    }
    VLAlertRequest request;
    request.title = QObject::tr("Relaunch required");
    request.text = QObject::tr("Vellicor needs to relaunch itself for changes to take effect. "
                               "Would you like to do this right away?");
    request.buttons = {QObject::tr("Relaunch"), QObject::tr("Later")};
    // Buttons are numbered in the order of the list above, so 0 is "Relaunch". With "Later" the
    // setting stays written and waits for the next start.
    if (mPlatform.alerts.runAlert(request).button == 0)
        relaunch();
}

void VLPrefsController::relaunch()
{
    // The launcher waits until this instance has gone (a second instance would only hand over
    // to this one) and starts the program again.
    const QString pid = QString::number(QCoreApplication::applicationPid());
    if (!mPrograms.startDetached(mPrograms.launcher,
                                 {QStringLiteral("--relaunch-after"), pid,
                                  QStringLiteral("--program"), mPrograms.program}))
        VLLogf(0, QStringLiteral("Cannot start %@ to relaunch"), mPrograms.launcher);
    // Needed for the relaunch to go on, as the launcher waits for the process id it was given to
    // disappear.
    mApplication.terminate();
}

bool VLPrefsController::isLoginItemInstalled(const QString& path) const
{
    for (const VLLoginItems::Item& item : mLoginItems.items())
        if (item.path == path)
            return true;
    return false;
}

void VLPrefsController::toggleStatusMenu(QCheckBox* sender)
{
    if (!statusItem || !sender)
        return;
    if (sender->isChecked())
        activateStatusMenu();
    else
        statusItem->removeStatusItem();
}

void VLPrefsController::activateStatusMenu()
{
    // An existing item is kept, so calling this twice does not make a second one.
    if (statusItem && !statusItem->hasStatusItem())
        statusItem->createStatusItem(
            mPlatform.defaults.boolForKey(QStringLiteral("StatusBarControlsEnabled")));
}

void VLPrefsController::toggleStatusBarControls(QCheckBox* sender)
{
    // Changes an item that is already up; one made later takes its state from
    // "StatusBarControlsEnabled" in activateStatusMenu().
    if (statusItem && statusItem->hasStatusItem())
        statusItem->setMouseOverControls(sender->isChecked());
}

void VLPrefsController::showMenu(const VLNotification&)
{
    // With a modifier key held, the click acts as the "Vellicor" hot key and no menu opens.
    if (ModifierKeyDown()) {
        mPlatform.center.post(QStringLiteral("HotKey"), QStringLiteral("Vellicor"));
        return;
    }
    if (statusItem && statusItem->hasStatusItem())
        statusItem->popUpStatusMenu(statusMenu);
}

void VLPrefsController::updatesIntervalSet(int tag)
{
    VLUserDefaults& defaults = mPlatform.defaults;
    // Turned away before anything is written, so an unknown tag leaves the stored schedule as it
    // was.
    if (tag < 0 || tag > 3)
        return;
    try {
        writeUpdateSchedule(defaults, tag);
    } catch (const std::exception& e) {
        VLLogf(0, QStringLiteral("Cannot write the update schedule: %@"), e.what());
    }
}

// Keeps the two settings from contradicting each other: an interval is stored only while the check
// at start-up is off. Tags 0 and 3 both remove the interval and differ in the start-up flag alone.
void VLPrefsController::writeUpdateSchedule(VLUserDefaults& defaults, int tag)
{
    switch (tag) {
    case 0:
        defaults.setBool(VLCheckForUpdatesAtStartupKey, true);
        defaults.removeObject(VLUpdateCheckIntervalKey);
        break;
    case 1:
    case 2:
        defaults.setBool(VLCheckForUpdatesAtStartupKey, false);
        // In seconds: 24 * 60 * 60 = 86400 for a day, and seven times that, 604800, for a week.
        defaults.setObject(VLUpdateCheckIntervalKey, tag == 1 ? 86400 : 604800);
        break;
    case 3:
        defaults.setBool(VLCheckForUpdatesAtStartupKey, false);
        defaults.removeObject(VLUpdateCheckIntervalKey);
        break;
    }
}

void VLPrefsController::showFeedbackWindow()
{
    if (mainWin)
        mainWin->hide();
    if (feedbackWindow) {
        feedbackWindow->show();
        // show() does nothing for a window that is already open, so it is also raised and
        // activated to bring it to the front.
        feedbackWindow->raise();
        feedbackWindow->activateWindow();
    }
}
