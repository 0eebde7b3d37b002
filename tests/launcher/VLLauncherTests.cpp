/*
 * Tests the launcher both as a separate process and as an object inside the test, on private
 * session buses so that players on the user's own bus play no part. In the process tests a small
 * script takes the program's place and leaves a file behind, and the tests wait for that file. In
 * the object test a signal spy counts the starts instead. Together they cover which bus names
 * count as players, starting when a player appears or is already there, and relaunching after an
 * old instance ends.
 */
#include "VLLauncher.h"
#include "VLPrivateSessionBus.h"
#include "VLTestHome.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QLocalServer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// The launcher program built next to the tests.
QString launcherProgram()
{
    // The path comes from a macro that the build has to define.
    return QStringLiteral(VL_LAUNCHER);
}

// A stand-in for the program: a script that leaves a mark in `folder` when it runs.
QString markingProgram(const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("fake-vellicor"));
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    script.write(
        ("#!/bin/sh\necho started >\"" + folder.filePath(QStringLiteral("started")) + "\"\n")
            .toUtf8());
    // Closing writes out the buffered text and must come before the script runs, because Linux
    // refuses to execute a file that is still open for writing.
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// Waits (bounded) until `file` exists, woken by the folder's changes.
bool waitForFile(const QString& file)
{
    // Watches the folder, since a file that does not exist yet cannot be watched itself.
    QFileSystemWatcher watcher({QFileInfo(file).absolutePath()});
    QSignalSpy changed(&watcher, &QFileSystemWatcher::directoryChanged);
    // At most 20 waits of 500 ms, so about ten seconds. The file is checked before each wait, so
    // one that is already there returns at once, and a missed signal costs no more than one wait.
    for (int i = 0; i < 20 && !QFile::exists(file); ++i)
        changed.wait(500);
    return QFile::exists(file);
}

// The program's own name is excluded, and so is the bare prefix with nothing after its last dot.
TEST(VLLauncher, OnlyMediaPlayersOtherThanTheProgramCount)
{
    EXPECT_TRUE(VLLauncher::isPlayerName(QStringLiteral("org.mpris.MediaPlayer2.vlc")));
    EXPECT_TRUE(VLLauncher::isPlayerName(QStringLiteral("org.mpris.MediaPlayer2.mpv.instance42")));
    EXPECT_FALSE(VLLauncher::isPlayerName(QStringLiteral("org.mpris.MediaPlayer2.vellicor")));
    EXPECT_FALSE(VLLauncher::isPlayerName(QStringLiteral("org.mpris.MediaPlayer2.")));
    EXPECT_FALSE(VLLauncher::isPlayerName(QStringLiteral("org.freedesktop.Notifications")));
}

TEST(VLLauncher, StartsTheProgramWhenAPlayerAppearsOnTheBus)
{
    VLTestHome home;
    VLPrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    QTemporaryDir folder;
    QProcess launcher;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set only in the child's environment; the test process keeps its own session bus address.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    launcher.setProcessEnvironment(environment);
    launcher.setProcessChannelMode(QProcess::MergedChannels);
    launcher.start(launcherProgram(), {QStringLiteral("--program"), markingProgram(folder)});
    ASSERT_TRUE(launcher.waitForStarted());
    // It says when it watches the bus; no player is there before that.
    QByteArray said;
    // Output may arrive in pieces, so it is collected until the word is complete. The loop also
    // ends when nothing comes for ten seconds or the launcher exits, and the ASSERT below then
    // shows what it said.
    while (!said.contains("watching") && launcher.waitForReadyRead(10000))
        said += launcher.readAll();
    ASSERT_TRUE(said.contains("watching")) << said.constData();
    ASSERT_FALSE(QFile::exists(folder.filePath(QStringLiteral("started"))));

    QDBusConnection player = bus.connect(QStringLiteral("player"));
    // The program's own player name does not start it.
    ASSERT_TRUE(player.registerService(QStringLiteral("org.mpris.MediaPlayer2.vellicor")));
    ASSERT_TRUE(player.registerService(QStringLiteral("org.mpris.MediaPlayer2.testplayer")));
    EXPECT_TRUE(waitForFile(folder.filePath(QStringLiteral("started"))));
    // The launcher is ended by force and then waited for, so that the QProcess is not destroyed
    // while its process still runs.
    launcher.kill();
    launcher.waitForFinished();
}

TEST(VLLauncher, APlayerAlreadyThereStartsTheProgramAtOnceUnlessItRuns)
{
    VLTestHome home;
    VLPrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    QDBusConnection player = bus.connect(QStringLiteral("player"));
    // Registered before either launcher exists, so the launchers have to find the name by looking
    // and not by being told of its arrival.
    ASSERT_TRUE(player.registerService(QStringLiteral("org.mpris.MediaPlayer2.testplayer")));
    const QString socket = home.runtimeDir() + QStringLiteral("/vellicor.socket");

    {
        // /bin/true exits at once and has no effect, so a start can really take place. Nothing
        // listens on the socket path yet, which stands for a program that is not running.
        VLLauncher launcher(bus.connect(QStringLiteral("launcher1")), QStringLiteral("/bin/true"),
                            socket);
        // Connected before start, because the signal is expected during that call: the count is
        // checked right after it without running the event loop.
        QSignalSpy started(&launcher, &VLLauncher::programStarted);
        ASSERT_TRUE(launcher.start());
        ASSERT_EQ(started.size(), 1);
        EXPECT_EQ(started[0][0].toString(), QStringLiteral("org.mpris.MediaPlayer2.testplayer"));
    }

    // The program runs: its single-instance socket answers.
    QDir().mkpath(home.runtimeDir());
    // Listening is enough to make the program look alive; the test does not have to accept the
    // connection.
    QLocalServer running;
    ASSERT_TRUE(running.listen(socket));
    VLLauncher launcher(bus.connect(QStringLiteral("launcher2")), QStringLiteral("/bin/true"),
                        socket);
    QSignalSpy started(&launcher, &VLLauncher::programStarted);
    ASSERT_TRUE(launcher.start());
    EXPECT_TRUE(started.isEmpty());
}

TEST(VLLauncher, RelaunchStartsTheProgramOnceTheOldInstanceHasGone)
{
    QTemporaryDir folder;
    QProcess old;
    // Stands for the old instance: a process that lives long enough for the checks and is ended by
    // the test itself.
    old.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(old.waitForStarted());
    QProcess relaunch;
    relaunch.start(launcherProgram(),
                   {QStringLiteral("--relaunch-after"), QString::number(old.processId()),
                    QStringLiteral("--program"), markingProgram(folder)});
    ASSERT_TRUE(relaunch.waitForStarted());
    // Still waiting while the old instance runs.
    EXPECT_FALSE(relaunch.waitForFinished(300));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("started"))));

    old.kill();
    // The old process is a child of the test, so after the kill its number stays in use until it
    // is waited for. Without this the relauncher could go on seeing it.
    old.waitForFinished();
    ASSERT_TRUE(relaunch.waitForFinished(10000));
    EXPECT_EQ(relaunch.exitCode(), 0);
    // The relauncher may exit before the script it started has written its file, so the file is
    // waited for and not just checked.
    EXPECT_TRUE(waitForFile(folder.filePath(QStringLiteral("started"))));
}

} // namespace
