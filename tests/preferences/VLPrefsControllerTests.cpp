/*
 * Drives the preferences controller's handlers directly and checks what reaches the desktop:
 * autostart files, settings, tray calls, alerts and program starts. The fixture builds one
 * controller over a test platform and hands it plain check boxes, a recording tray and a start
 * callback that notes the request. A typical test sets a box, passes it to the handler, then reads
 * the result back through the controller, the files or the recordings. The box has to be set
 * first, because the handler takes the wanted state from it. Alert answers are likewise queued
 * before the call that raises the alert.
 */
#include "VLTestPlatform.h"
#include "application/VLApplication.h"
#include "preferences/VLLoginItems.h"
#include "preferences/VLPrefsController.h"
#include "preferences/VLStatusItemHost.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// What desktop-file-validate says of `file`; empty when it is valid.
QString validationErrors(const QString& file)
{
    // The tool is judged by its exit code, so warnings printed with code 0 still count as valid.
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), {file});
    // False also when the tool cannot be started at all. The text returned here is not empty, so a
    // machine without the tool fails the test instead of passing it.
    if (!validate.waitForFinished(30000))
        return QStringLiteral("desktop-file-validate did not run");
    const QString output = QString::fromUtf8(validate.readAll());
    // The suffix keeps the result non-empty when the tool fails without writing to standard
    // output, which is the channel readAll takes here.
    return validate.exitCode() == 0 ? QString() : output + QStringLiteral(" (failed)");
}

// The tray as the controller sees it: records what it was told.
struct RecordingTray : VLStatusItemHost {
    // The flag given at creation lands in the same field as setMouseOverControls, so a test sees
    // the last value told, whichever call brought it.
    void createStatusItem(bool controls) override
    {
        shown = true;
        mouseOver = controls;
    }
    void removeStatusItem() override { shown = false; }
    bool hasStatusItem() const override { return shown; }
    void setMouseOverControls(bool on) override { mouseOver = on; }
    void popUpStatusMenu(QMenu* menu) override { poppedUp = menu; }

    bool shown = false;
    bool mouseOver = false;
    QMenu* poppedUp = nullptr;
};

// One start the controller asked for, kept instead of being carried out.
struct Started {
    QString program;
    QStringList arguments;
};

class VLPrefsControllerTest : public ::testing::Test
{
protected:
    // The controller is built by its member initializer; the widgets are declared after it, so
    // their addresses are handed over here, once they exist. The defaults are registered here too,
    // before a test body runs.
    VLPrefsControllerTest()
    {
        VLPrefsController::initialize(tp.defaults, 0x1058);
        controller.autoLaunch = &autoLaunch;
        controller.iTunesLaunch = &iTunesLaunch;
        controller.dockIcon = &dockIcon;
        controller.statusItemBtn = &statusItemBtn;
        controller.statusItem = &tray;
        controller.statusMenu = &menu;
    }

    // The callback answers true, so the controller goes on as after a successful start although no
    // process is made. It holds this fixture's address and must not outlive it.
    VLPrefsController::Programs programs(const QString& program = kProgram)
    {
        return {program, kLauncher, [this](const QString& p, const QStringList& arguments) {
                    started.push_back({p, arguments});
                    return true;
                }};
    }
    QString autostart(const QString& name) const
    {
        return tp.home.configHome() + QStringLiteral("/autostart/") + name;
    }

    static inline const QString kProgram = QStringLiteral("/opt/vellicor/bin/vellicor");
    static inline const QString kLauncher = QStringLiteral("/opt/vellicor/bin/vellicor-launcher");

    VLTestPlatform tp;
    VLApplication application;
    VLLoginItems loginItems;
    std::vector<Started> started;
    // Built from tp, application and loginItems, which must therefore stay declared above it. The
    // callback fills started, also declared above.
    VLPrefsController controller{tp.platform(), application, loginItems, programs()};
    QCheckBox autoLaunch, iTunesLaunch, dockIcon, statusItemBtn;
    RecordingTray tray;
    QMenu menu;
};

TEST_F(VLPrefsControllerTest, StartAtLogInWritesAValidAutostartEntryAndRemovesOnlyIt)
{
    // Another program's entry stays where it is.
    QDir().mkpath(tp.home.configHome() + QStringLiteral("/autostart"));
    QFile other(autostart(QStringLiteral("other.desktop")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("[Desktop Entry]\nType=Application\nName=Other\nExec=/usr/bin/other --x\n");
    other.close();

    autoLaunch.setChecked(true);
    controller.autoLogin(&autoLaunch);
    const QString entry = autostart(QStringLiteral("vellicor.desktop"));
    ASSERT_TRUE(QFile::exists(entry));
    EXPECT_EQ(validationErrors(entry), QString());
    EXPECT_TRUE(controller.isLoginItemInstalled(kProgram));
    // The two login items are told apart by program: the entry for kProgram does not count as one
    // for the launcher.
    EXPECT_FALSE(controller.isLoginItemInstalled(kLauncher));

    // The next start reads the switches from the desktop.
    autoLaunch.setChecked(false);
    // The box was just cleared while the entry is still on disk, so a checked box afterwards can
    // have come from the entry alone.
    controller.awakeFromNib();
    EXPECT_TRUE(autoLaunch.isChecked());
    EXPECT_FALSE(iTunesLaunch.isChecked());

    autoLaunch.setChecked(false);
    controller.autoLogin(&autoLaunch);
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_FALSE(controller.isLoginItemInstalled(kProgram));
    EXPECT_TRUE(QFile::exists(other.fileName()));
}

TEST_F(VLPrefsControllerTest, ProgramPathsWithSpacesAndShellCharactersRoundTrip)
{
    // Spaces, quotes, dollar signs, backquotes and backslashes need quoting or escaping in an Exec
    // line, and a percent sign starts a field code there. The standard writes a literal one
    // doubled, so the folder 50% stands as 50%% in the file and must be read back as 50%.
    for (const QString& path : {QStringLiteral("/home/a b/My \"Apps\"/vellicor"),
                                QStringLiteral("/srv/$HOME/`x`/50%/back\\slash/vellicor")}) {
        // A second controller over the same platform, differing in its program path, writes the
        // same vellicor.desktop. Each round removes it again, so the next path starts without an
        // entry.
        VLPrefsController own(tp.platform(), application, loginItems, programs(path));
        QCheckBox box;
        box.setChecked(true);
        own.autoLogin(&box);
        EXPECT_TRUE(own.isLoginItemInstalled(path)) << path.toStdString();
        EXPECT_EQ(validationErrors(autostart(QStringLiteral("vellicor.desktop"))), QString());
        box.setChecked(false);
        own.autoLogin(&box);
        EXPECT_FALSE(own.isLoginItemInstalled(path));
    }
}

TEST_F(VLPrefsControllerTest, EntriesTheDesktopSkipsAreNoLoginItems)
{
    QDir().mkpath(tp.home.configHome() + QStringLiteral("/autostart"));
    QFile hidden(autostart(QStringLiteral("vellicor.desktop")));
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    // Exec names the right program, so the Hidden line is what makes the answer false. The desktop
    // entry standard treats such an entry as deleted.
    hidden.write(("[Desktop Entry]\nType=Application\nName=V\nHidden=true\nExec=" + kProgram + "\n")
                     .toUtf8());
    hidden.close();
    EXPECT_FALSE(controller.isLoginItemInstalled(kProgram));
}

TEST_F(VLPrefsControllerTest, StartWithThePlayerAddsAndStartsTheLauncherAndOffRemovesEveryEntry)
{
    iTunesLaunch.setChecked(true);
    controller.launchWithITunes(&iTunesLaunch);
    EXPECT_TRUE(controller.isLoginItemInstalled(kLauncher));
    EXPECT_EQ(validationErrors(autostart(QStringLiteral("vellicor-launcher.desktop"))), QString());
    // Switching on also starts the launcher at once, without waiting for the next log-in.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, kLauncher);

    // An entry of an older install names the launcher somewhere else.
    QFile older(autostart(QStringLiteral("old-launcher.desktop")));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    // File name and folder both differ from the current launcher's; the program name at the end of
    // the Exec path is the same. Switching off has to remove this entry as well.
    older.write(
        "[Desktop Entry]\nType=Application\nName=L\nExec=/usr/local/bin/vellicor-launcher\n");
    older.close();

    // A running launcher: a process whose program is called vellicor-launcher.
    QTemporaryDir bin;
    // A copy of sleep under the launcher's name gives a harmless process to find by program name.
    // QFile::copy keeps the permissions, so the copy can be executed.
    const QString fake = bin.filePath(QStringLiteral("vellicor-launcher"));
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), fake));
    QProcess running;
    running.start(fake, {QStringLiteral("60")});
    ASSERT_TRUE(running.waitForStarted());

    iTunesLaunch.setChecked(false);
    controller.launchWithITunes(&iTunesLaunch);
    EXPECT_FALSE(controller.isLoginItemInstalled(kLauncher));
    EXPECT_FALSE(QFile::exists(older.fileName()));
    ASSERT_TRUE(running.waitForFinished(10000));
    // The process would sleep for 60 seconds but must end within 10. QProcess reports CrashExit
    // for a process ended by a signal, which shows that it was stopped and did not finish by
    // itself.
    EXPECT_EQ(running.exitStatus(), QProcess::CrashExit);
}

TEST_F(VLPrefsControllerTest, TaskBarSwitchOffWritesTheFlagAndLaterKeepsThisRun)
{
    controller.awakeFromNib();
    EXPECT_TRUE(dockIcon.isChecked());
    // The first value is the button's index in the alert's list: 0 is Relaunch, 1 is Later.
    tp.alerts.answerNextAlert({1, false}); // "Later"
    dockIcon.setChecked(false);
    controller.toggleDockIcon(&dockIcon);

    ASSERT_EQ(tp.alerts.alertsShown().size(), 1u);
    const VLAlertRequest& alert = tp.alerts.alertsShown()[0];
    EXPECT_EQ(alert.title, QStringLiteral("Relaunch required"));
    EXPECT_EQ(alert.text, QStringLiteral("Vellicor needs to relaunch itself for changes to take "
                                         "effect. Would you like to do this right away?"));
    EXPECT_EQ(alert.buttons, (QStringList{QStringLiteral("Relaunch"), QStringLiteral("Later")}));
    // The flag has the opposite sense of the box: a cleared box stores 1, and hasDockIcon then
    // answers false.
    EXPECT_EQ(tp.defaults.stringForKey(VLUIElementKey), QStringLiteral("1"));
    EXPECT_FALSE(controller.hasDockIcon());
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(application.isTerminating());

    // Written to the file: the next start reads it.
    VLUserDefaults reread(VLUserDefaults::standardPath());
    // A second settings object on the same path does not share the first one's memory, so the flag
    // must already be in the file.
    EXPECT_TRUE(reread.boolForKey(VLUIElementKey));
}

TEST_F(VLPrefsControllerTest, RelaunchHandsTheRestartToTheLauncherAndQuits)
{
    tp.defaults.setObject(VLUIElementKey, QStringLiteral("1"));
    tp.alerts.answerNextAlert({0, false}); // "Relaunch"
    dockIcon.setChecked(true);
    // Clicked from the main loop, as in the program: the quit ends that loop. (A quit outside
    // any main loop would stay pending in Qt and end every later event loop of this process at
    // once.)
    QMetaObject::invokeMethod(
        qApp,
        [this] {
            controller.toggleDockIcon(&dockIcon);
            // If the handler did not begin to quit, the loop is ended with code 1. The test then
            // fails on exec's result instead of hanging.
            if (!application.isTerminating())
                QCoreApplication::exit(1);
        },
        Qt::QueuedConnection);
    EXPECT_EQ(QCoreApplication::exec(), 0);

    EXPECT_TRUE(controller.hasDockIcon());
    // Bringing the icon back removes the stored flag rather than storing an opposite value.
    EXPECT_FALSE(tp.defaults.hasPersistentValue(VLUIElementKey));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, kLauncher);
    // The launcher gets this process's id and the path of the program. The program itself is not
    // started from here, as the single recorded start shows.
    EXPECT_EQ(started[0].arguments,
              (QStringList{QStringLiteral("--relaunch-after"),
                           QString::number(QCoreApplication::applicationPid()),
                           QStringLiteral("--program"), kProgram}));
    EXPECT_TRUE(application.isTerminating());
}

TEST_F(VLPrefsControllerTest, UnwritableSettingsShowThePrivilegesAlertAndPutTheBoxBack)
{
    // The settings folder cannot be made: a file stands in its place.
    QFile blocker(QFileInfo(tp.defaults.path()).absolutePath());
    QDir().mkpath(QFileInfo(blocker.fileName()).absolutePath());
    QFile::remove(tp.defaults.path());
    QDir(blocker.fileName()).removeRecursively();
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    dockIcon.setChecked(false);
    controller.toggleDockIcon(&dockIcon);
    ASSERT_EQ(tp.alerts.alertsShown().size(), 1u);
    EXPECT_EQ(tp.alerts.alertsShown()[0].title, QStringLiteral("Unsufficient privileges"));
    EXPECT_EQ(tp.alerts.alertsShown()[0].text,
              QStringLiteral("Sorry, you must be an administrator to change this setting."));
    EXPECT_TRUE(dockIcon.isChecked());
    EXPECT_TRUE(controller.hasDockIcon());
}

TEST_F(VLPrefsControllerTest, UpdateScheduleWritesTheUpdatersSettings)
{
    struct Case {
        int tag;
        bool atStart;
        qint64 interval; // 0: none stored
    };
    // The order matters: tag 0 follows a weekly interval of 604800 seconds (7 times 86400) and
    // must remove it, tag 1 must clear the check at start that tag 0 set, and tag 3 must remove
    // the daily interval again.
    for (const Case& c :
         {Case{2, false, 604800}, Case{0, true, 0}, Case{1, false, 86400}, Case{3, false, 0}}) {
        controller.updatesIntervalSet(c.tag);
        EXPECT_EQ(tp.defaults.boolForKey(VLCheckForUpdatesAtStartupKey), c.atStart) << c.tag;
        EXPECT_EQ(tp.defaults.hasPersistentValue(VLUpdateCheckIntervalKey), c.interval != 0)
            << c.tag;
        EXPECT_EQ(tp.defaults.integerForKey(VLUpdateCheckIntervalKey), c.interval) << c.tag;
    }
    controller.updatesIntervalSet(1);
    // An unknown tag changes nothing: the daily interval stored just before is still there.
    controller.updatesIntervalSet(7);
    EXPECT_EQ(tp.defaults.integerForKey(VLUpdateCheckIntervalKey), 86400);
}

TEST_F(VLPrefsControllerTest, TraySwitchesReachTheTrayAndAClickPopsUpTheStatusMenu)
{
    statusItemBtn.setChecked(true);
    // The registered value is true, so a false flag in the tray shows that the stored setting was
    // the one passed on.
    tp.defaults.setBool(QStringLiteral("StatusBarControlsEnabled"), false);
    controller.awakeFromNib();
    EXPECT_TRUE(tray.shown);
    EXPECT_FALSE(tray.mouseOver);

    QCheckBox controls;
    controls.setChecked(true);
    controller.toggleStatusBarControls(&controls);
    EXPECT_TRUE(tray.mouseOver);

    // The menu is checked right after the post, so the notification has to be delivered within the
    // call.
    tp.center.post(QStringLiteral("PopupStatusMenu"));
    EXPECT_EQ(tray.poppedUp, &menu);

    statusItemBtn.setChecked(false);
    controller.toggleStatusMenu(&statusItemBtn);
    EXPECT_FALSE(tray.shown);
}

} // namespace
