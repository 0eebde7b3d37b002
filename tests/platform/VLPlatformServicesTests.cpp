/*
 * Exercises the program's small platform services one at a time: text formatting, logging, version
 * lookup, key translation, alerts, open panel filters, calls onto the main thread and the
 * hand-over between two starts. Most tests are plain input and output. The two that use threads
 * need a fixed order: the main thread must serve the other thread's requests before it joins it.
 * The log test changes process-wide settings, so it sets them back to an empty sink and type 0
 * when done.
 */
#include "VLTestHome.h"
#include "VLTestPlatform.h"
#include "alerts/VLAlert.h"
#include "alerts/VLQtAlerts.h"
#include "application/VLSingleInstance.h"
#include "keys/VLKeyCodes.h"
#include "log/VLLog.h"
#include "system/VLSystemVersion.h"
#include "text/VLFormat.h"
#include "thread/VLManualMainThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <gtest/gtest.h>
#include <thread>

TEST(VLFormat, FillsDirectivesInOrder)
{
    EXPECT_EQ(VLFormat("Uh oh, an error: %@ %@", "a", 3), "Uh oh, an error: a 3");
    EXPECT_EQ(VLFormat("%d%% of %@", 50, QString("x")), "50% of x");
    // A directive with no argument left stays in the text: two directives and one argument give
    // "one and %@".
    EXPECT_EQ(VLFormat("missing %@ and %@", "one"), "missing one and %@");
}

TEST(VLLog, WritesOnlyLevelsBelowTheLogTypeWithTheirPrefix)
{
    QStringList lines;
    VLSetLogSink([&](const QString& line) { lines.append(line); });
    // A line is written when its level is less than the log type. Type 0 therefore silences even
    // level 0, type 2 passes levels 0 and 1 but drops 2, and type 3 passes level 2, which carries
    // no prefix.
    VLSetLogType(0);
    VLLog(0, "hidden");
    VLSetLogType(2);
    VLLog(0, "bad");
    VLLogf(1, "careful %@", 7);
    VLLog(2, "chatty");
    VLSetLogType(3);
    VLLog(2, "info");
    // The sink holds a reference to the local `lines`, so it has to be removed before this test
    // returns.
    VLSetLogSink({});
    VLSetLogType(0);
    EXPECT_EQ(lines, (QStringList{"Error: bad", "Warning: careful 7", "info"}));
}

TEST(VLSystemVersion, ComesFromTheArgumentDomainOrStandsAt1058)
{
    VLTestHome home;
    VLUserDefaults defaults(VLUserDefaults::standardPath());
    EXPECT_EQ(VLSystemVersion(defaults), 0x1058);
    defaults.setArgumentDomain({{"SystemVersion", "0x104F"}});
    EXPECT_EQ(VLSystemVersion(defaults), 0x104F);
    // The text is read as hexadecimal with or without the 0x prefix: "1062" gives 0x1062, which is
    // 4194, not decimal 1062.
    defaults.setArgumentDomain({{"SystemVersion", "1062"}});
    EXPECT_EQ(VLSystemVersion(defaults), 0x1062);
}

TEST(VLKeyEvent, TranslatesQtKeysAndModifiers)
{
    // Return and the keypad's Enter are separate keys with codes of their own, 36 and 76.
    const std::pair<int, int> table[] = {
        {Qt::Key_Return, 36}, {Qt::Key_Space, 49},  {Qt::Key_Backspace, 51}, {Qt::Key_Escape, 53},
        {Qt::Key_Left, 123},  {Qt::Key_Right, 124}, {Qt::Key_Down, 125},     {Qt::Key_Up, 126},
        {Qt::Key_Enter, 76},  {Qt::Key_Tab, 48}};
    for (auto [qt, code] : table)
        EXPECT_EQ(VLKeyEvent::keyCodeFromQt(qt), code) << qt;
    QKeyEvent event(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier, "A");
    const VLKeyEvent key = VLKeyEvent::fromQt(event);
    EXPECT_EQ(key.keyCode, VLKey::A);
    // Qt's ControlModifier arrives as the Command flag. The comparison is for equality, so an
    // extra flag would fail as well.
    EXPECT_EQ(key.modifierFlags, unsigned(VLKey::ShiftMask | VLKey::CommandMask));
    EXPECT_EQ(key.characters, "A");
}

TEST(VLSupressionAlert, ShowsUntilTheUserTicksTheBox)
{
    VLTestPlatform t;
    t.alerts.answerNextAlert({0, false});
    VLSupressionAlert(t.alerts, t.defaults, "Title", "Text", "FloatAlertSuppress", "album.png");
    // The first answer left the box unticked, so the alert shows again; this one ticks it. The
    // third call has no answer queued and must return without showing, which keeps the count at 2.
    t.alerts.answerNextAlert({0, true});
    VLSupressionAlert(t.alerts, t.defaults, "Title", "Text", "FloatAlertSuppress", "album.png");
    VLSupressionAlert(t.alerts, t.defaults, "Title", "Text", "FloatAlertSuppress", "album.png");
    ASSERT_EQ(t.alerts.alertsShown().size(), 2u);
    EXPECT_TRUE(t.alerts.alertsShown()[0].showsSuppressionButton);
    EXPECT_EQ(t.alerts.alertsShown()[0].iconName, "album.png");
    EXPECT_TRUE(t.defaults.boolForKey("FloatAlertSuppress"));

    VLAlert(t.alerts, "Vellicor is not supported by current hardware.");
    const VLAlertRequest& error = t.alerts.alertsShown().back();
    EXPECT_EQ(error.title, "Error");
    EXPECT_EQ(error.buttons, QStringList{"OK"});
}

TEST(VLQtAlerts, TheOpenPanelNamesItsFileTypesAndOffersAllFiles)
{
    struct Case {
        QStringList types;
        QString name;
        QStringList filters;
    };
    const Case cases[] = {
        {{"xml"}, "Library files", {"Library files (*.xml)", "All files (*)"}},
        {{"xml", "plist"}, "Libraries", {"Libraries (*.xml *.plist)", "All files (*)"}},
        {{"xml"}, "", {"Files (*.xml)", "All files (*)"}},
        {{}, "Library files", {}}, // any file: no filter at all
    };
    // Each type becomes a "*.type" pattern, joined by spaces behind the name, and an empty name
    // falls back on "Files". Without types the list is empty, so even "All files" is left out.
    for (const Case& c : cases) {
        VLOpenPanelRequest request;
        request.fileTypes = c.types;
        request.fileTypesName = c.name;
        EXPECT_EQ(VLQtAlerts::nameFilters(request), c.filters) << c.types.join(',').toStdString();
    }
}

TEST(VLManualMainThread, BlockingPerformFromAWorkerWaitsForTheDrain)
{
    VLManualMainThread main;
    std::atomic<bool> workerDone{false};
    int value = 0;
    std::thread worker([&] {
        // With true, perform returns only after the block has run, so `workerDone` can't be set
        // before `value` is.
        main.perform([&] { value = 42; }, true);
        workerDone = true;
    });
    int ran = 0;
    // A wait that times out runs nothing and gives 0, so the loop tries again. The drain has to
    // come before the join: the worker is blocked until its block has run, and joining first would
    // wait forever.
    while (ran == 0)
        ran = main.waitAndDrain(5.0);
    worker.join();
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(workerDone);
}

TEST(VLSingleInstance, ASecondStartHandsItsFilesToTheFirst)
{
    VLTestHome home;
    VLSingleInstance first;
    std::vector<std::pair<QStringList, QStringList>> received;
    QStringList commands;
    ASSERT_TRUE(first.listen([&](const VLSingleInstance::Request& request) {
        received.emplace_back(request.paths, request.additions);
        commands.append(request.command);
    }));

    bool tookFiles = false, tookReopen = false, tookAdditions = false, tookCommand = false;
    // The second start runs in its own thread so that this one stays free to process the events
    // through which the first instance takes the requests.
    std::thread second([&] {
        VLSingleInstance secondStart;
        // A relative path means something only in the sender's working directory, so it arrives as
        // an absolute one, ending in "/relative.mp3". The additions below are treated alike.
        tookFiles = secondStart.handOff({"/music/a.mp3", "relative.mp3"});
        // A start without files is still delivered, as a request whose paths, additions and
        // command are all empty.
        tookReopen = secondStart.handOff({});
        tookAdditions = secondStart.handOff({}, {"/music/new", "more"});
        tookCommand = secondStart.handOff({}, {}, "NextTrack");
    });
    QDeadlineTimer deadline(10000);
    while (received.size() < 4 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // The four flags are plain bools written by the other thread, so they may be read only after
    // the join.
    second.join();
    ASSERT_EQ(received.size(), 4u);
    EXPECT_TRUE(tookFiles && tookReopen && tookAdditions && tookCommand);
    EXPECT_EQ(commands, QStringList({"", "", "", "NextTrack"}));
    EXPECT_TRUE(received[3].first.isEmpty() && received[3].second.isEmpty());
    EXPECT_EQ(received[0].first.first(), "/music/a.mp3");
    EXPECT_TRUE(received[0].first.at(1).endsWith("/relative.mp3"));
    EXPECT_TRUE(received[0].second.isEmpty());
    EXPECT_TRUE(received[1].first.isEmpty() && received[1].second.isEmpty());
    EXPECT_TRUE(received[2].first.isEmpty());
    ASSERT_EQ(received[2].second.size(), 2);
    EXPECT_EQ(received[2].second.first(), "/music/new");
    EXPECT_TRUE(received[2].second.at(1).endsWith("/more"));
}

TEST(VLSingleInstance, NobodyListeningMeansThisStartRuns)
{
    VLTestHome home;
    // False tells the caller that no running instance took the files, so it has to carry on as the
    // first one.
    EXPECT_FALSE(VLSingleInstance().handOff({"x"}));
}
