// The global hot keys on a real X server of the test: the recorders of the preferences pane, the
// "HotKeys" setting and the key grabs, fired by xdotool.
#include "VLTestPlatform.h"
#include "VLTestXServer.h"
#include "application/VLApplication.h"
#include "hotkeys/VLKeySyms.h"
#include "hotkeys/VLShortcutRecorder.h"
#include "hotkeys/VLXcbHotKeyCenter.h"
#include "keys/VLKeyCodes.h"
#include "log/VLLog.h"
#include "preferences/VLHotKeysPane.h"
#include "preferences/VLLoginItems.h"
#include "preferences/VLPrefsController.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace
{

constexpr unsigned kCommandOption = VLKey::CommandMask | VLKey::AlternateMask;

QVariantMap entry(int code, unsigned flags)
{
    return {{QStringLiteral("Code"), code}, {QStringLiteral("Flags"), qint64(flags)}};
}

class VLHotKeysTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { server = new VLTestXServer; }
    static void TearDownTestSuite() { delete server; }

    void SetUp() override
    {
        ASSERT_TRUE(server->isRunning()) << "Xvfb did not start";
        VLSetLogType(3);
        VLSetLogSink([this](const QString& line) { log << line; });
        VLPrefsController::initialize(*defaults, 0x1058);
    }
    void TearDown() override { VLSetLogSink({}); }

    void start()
    {
        center = std::make_unique<VLXcbHotKeyCenter>(server->display());
        controller = std::make_unique<VLPrefsController>(
            VLPlatform{tp.clock, tp.mainThread, tp.center, tp.distributedCenter, *defaults,
                       tp.workspace, tp.alerts},
            application, loginItems,
            VLPrefsController::Programs{
                {}, {}, [](const QString&, const QStringList&) { return true; }});
        pane = std::make_unique<VLHotKeysPane>(*controller);
        controller->hotKeyCenter = center.get();
        controller->performHotkeyAction = [this](const QString& command) { fired << command; };
        controller->awakeHotKeys();
    }
    // A new run of the program over the same settings file.
    void restart()
    {
        pane.reset();
        controller.reset();
        center.reset();
        defaults = std::make_unique<VLUserDefaults>(VLUserDefaults::standardPath());
        VLPrefsController::initialize(*defaults, 0x1058);
        start();
    }

    // Presses `keys` (xdotool's notation) on the server and takes the hot keys that fire.
    QStringList press(const QString& keys)
    {
        fired.clear();
        EXPECT_EQ(server->run(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}), 0);
        // The server's round trip: a press is in when a request sent after it is answered.
        QElapsedTimer waited;
        waited.start();
        while (fired.isEmpty() && waited.elapsed() < 2000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            center->readEvents();
        }
        return fired;
    }

    // Types a combination into `recorder` as the user would.
    static void record(VLShortcutRecorder* recorder, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        recorder->startRecording();
        QTest::keyClick(recorder, key, modifiers);
    }

    QVariantMap stored(const QString& name) const
    {
        return VLUserDefaults(defaults->path())
            .dictionaryForKey(QStringLiteral("HotKeys"))
            .value(name)
            .toMap();
    }

    static inline VLTestXServer* server = nullptr;
    VLTestPlatform tp;
    // The settings of one run; a restart reads them from the file again.
    std::unique_ptr<VLUserDefaults> defaults =
        std::make_unique<VLUserDefaults>(VLUserDefaults::standardPath());
    VLApplication application;
    VLLoginItems loginItems;
    std::unique_ptr<VLXcbHotKeyCenter> center;
    std::unique_ptr<VLPrefsController> controller;
    std::unique_ptr<VLHotKeysPane> pane;
    QStringList fired;
    QStringList log;
};

TEST_F(VLHotKeysTest, DefaultsFireAcrossTheDesktopWithTheLocksOn)
{
    defaults->setObject(QStringLiteral("HotKeys"),
                        QVariantMap{{QStringLiteral("Bogus"), entry(49, kCommandOption)}});
    start();
    EXPECT_EQ(controller->playKeyRecorder->keyCombo(), (VLKeyCombo{49, kCommandOption}));
    // The function-key flag and the low bits of the defaults are not modifier keys.
    EXPECT_EQ(controller->nextKeyRecorder->keyCombo(), (VLKeyCombo{124, kCommandOption}));
    EXPECT_EQ(controller->vellicorKeyRecorder->keyCombo(), (VLKeyCombo{100, kCommandOption}));
    EXPECT_EQ(controller->playKeyRecorder->displayText(), QStringLiteral("Ctrl+Alt+Space"));
    for (VLShortcutRecorder* none : {controller->stopKeyRecorder, controller->ratingUpKeyRecorder,
                                     controller->ratingDownKeyRecorder})
        EXPECT_FALSE(none->keyCombo().hasKey());

    EXPECT_EQ(press(QStringLiteral("ctrl+alt+space")), QStringList{QStringLiteral("PlayPause")});
    EXPECT_EQ(press(QStringLiteral("ctrl+alt+Right")), QStringList{QStringLiteral("NextTrack")});
    EXPECT_EQ(press(QStringLiteral("ctrl+alt+Up")), QStringList{QStringLiteral("VolumeUp")});
    EXPECT_EQ(press(QStringLiteral("ctrl+space")), QStringList{});
    server->run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Num_Lock")});
    EXPECT_EQ(press(QStringLiteral("ctrl+alt+m")), QStringList{QStringLiteral("Mute")});
    server->run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Num_Lock")});
    // Nothing was written: the defaults are not a recording.
    EXPECT_EQ(defaults->dictionaryForKey(QStringLiteral("HotKeys")).keys(),
              QStringList{QStringLiteral("Bogus")});
}

TEST_F(VLHotKeysTest, RecordingIsStoredAtOnceAndFiresWithoutARestart)
{
    start();
    record(controller->stopKeyRecorder, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(controller->stopKeyRecorder->isRecording());
    EXPECT_EQ(stored(QStringLiteral("Stop")), entry(VLKey::K, kCommandOption));
    EXPECT_EQ(press(QStringLiteral("ctrl+alt+k")), QStringList{QStringLiteral("Stop")});

    // Emptied, it stays empty at the next start instead of getting its default back.
    controller->playKeyRecorder->setKeyCombo({});
    EXPECT_EQ(stored(QStringLiteral("PlayPause")), entry(-1, 0));
    EXPECT_EQ(press(QStringLiteral("ctrl+alt+space")), QStringList{});
    restart();
    EXPECT_FALSE(controller->playKeyRecorder->keyCombo().hasKey());
    EXPECT_EQ(controller->stopKeyRecorder->keyCombo(), (VLKeyCombo{VLKey::K, kCommandOption}));
    EXPECT_EQ(press(QStringLiteral("ctrl+alt+k")), QStringList{QStringLiteral("Stop")});
}

TEST_F(VLHotKeysTest, ACombinationGoesToTheHotKeyThatRecordsIt)
{
    start();
    // Held by PlayPause since the defaults; Stop takes it, PlayPause is left without one.
    record(controller->stopKeyRecorder, Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(controller->stopKeyRecorder->keyCombo(), (VLKeyCombo{49, kCommandOption}));
    EXPECT_FALSE(controller->playKeyRecorder->keyCombo().hasKey());
    EXPECT_EQ(stored(QStringLiteral("PlayPause")), entry(-1, 0));
    EXPECT_EQ(press(QStringLiteral("ctrl+alt+space")), QStringList{QStringLiteral("Stop")});

    // Stop moves on: its former combination is free, recording it takes nothing from Stop.
    record(controller->stopKeyRecorder, Qt::Key_J, Qt::ControlModifier | Qt::AltModifier);
    record(controller->ratingUpKeyRecorder, Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(controller->stopKeyRecorder->keyCombo(), (VLKeyCombo{VLKey::J, kCommandOption}));
    EXPECT_EQ(press(QStringLiteral("ctrl+alt+space")), QStringList{QStringLiteral("RatingUp")});
}

TEST_F(VLHotKeysTest, DisallowedCombinationsAreRefusedWithAMessage)
{
    QMenu menu;
    menu.addAction(QStringLiteral("&Lyrics"))
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+L")));
    start();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* says;
    };
    for (const Case& c :
         {Case{Qt::Key_K, Qt::NoModifier, "hold Ctrl, Alt or Super"},
          Case{Qt::Key_K, Qt::ShiftModifier, "hold Ctrl, Alt or Super"},
          Case{Qt::Key_L, Qt::ControlModifier | Qt::AltModifier, "\u201cLyrics\u201d"}}) {
        SCOPED_TRACE(c.says);
        record(controller->stopKeyRecorder, c.key, c.modifiers);
        EXPECT_TRUE(controller->stopKeyRecorder->isRecording());
        EXPECT_TRUE(controller->stopKeyRecorder->message().contains(QString::fromUtf8(c.says)))
            << controller->stopKeyRecorder->message().toStdString();
        // The field elides it; the pane shows it whole under the field's row.
        QStringList shown;
        for (const QLabel* refusal : pane->findChildren<QLabel*>(QStringLiteral("refusal")))
            if (!refusal->isHidden())
                shown << refusal->text();
        EXPECT_EQ(shown, QStringList{controller->stopKeyRecorder->message()});
        EXPECT_FALSE(controller->stopKeyRecorder->keyCombo().hasKey());
        QTest::keyClick(controller->stopKeyRecorder, Qt::Key_Escape);
        EXPECT_FALSE(controller->stopKeyRecorder->isRecording());
    }
    // A function key needs no modifier.
    record(controller->stopKeyRecorder, Qt::Key_F5, Qt::NoModifier);
    EXPECT_EQ(controller->stopKeyRecorder->keyCombo(), (VLKeyCombo{VLKey::F5, 0}));
    EXPECT_FALSE(defaults->dictionaryForKey(QStringLiteral("HotKeys")).isEmpty());
}

TEST_F(VLHotKeysTest, ACombinationAnotherProgramHoldsIsShownTakenAndLogged)
{
    // The other program: a client of its own that grabbed Ctrl+Alt+G first.
    xcb_connection_t* other = xcb_connect(server->display().toLatin1().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    constexpr xcb_keycode_t kG = 42; // "g" in the server's default keymap
    xcb_generic_error_t* error = xcb_request_check(
        other, xcb_grab_key_checked(other, 1, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1, kG,
                                    XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    ASSERT_EQ(error, nullptr);

    start();
    record(controller->stopKeyRecorder, Qt::Key_G, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(controller->stopKeyRecorder->isTaken());
    EXPECT_EQ(controller->stopKeyRecorder->displayText(), QStringLiteral("Ctrl+Alt+G (taken)"));
    EXPECT_TRUE(log.filter(QStringLiteral("held by another program")).size() == 1)
        << log.join('\n').toStdString();
    // Kept all the same: it works once the other program lets go.
    EXPECT_EQ(stored(QStringLiteral("Stop")), entry(VLKey::G, kCommandOption));
    xcb_disconnect(other);
    record(controller->stopKeyRecorder, Qt::Key_G, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(controller->stopKeyRecorder->isTaken());
    EXPECT_EQ(press(QStringLiteral("ctrl+alt+g")), QStringList{QStringLiteral("Stop")});
}

TEST_F(VLHotKeysTest, WithoutAnXServerNothingIsRegisteredAndTheLogSaysWhy)
{
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    VLXcbHotKeyCenter none;
    if (!display.isEmpty())
        qputenv("DISPLAY", display);
    EXPECT_FALSE(none.isAvailable());
    EXPECT_EQ(none.registerHotKey(VLHotKey(QStringLiteral("PlayPause"), {49, kCommandOption}, {})),
              VLHotKeyCenter::Status::Unavailable);
    EXPECT_NE(none.hotKeyWithIdentifier(QStringLiteral("PlayPause")), nullptr);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(QStringLiteral("Global hot keys are off"))) << log[0].toStdString();
}

// What the shortcuts portal of a Wayland desktop is asked for: upper-case modifiers and the
// keysym's name; a combination it cannot name asks for no keys at all.
TEST(VLPortalTrigger, CombinationsInThePortalsNotation)
{
    struct Case {
        VLKeyCombo combo;
        const char* trigger;
    };
    for (const Case& c :
         {Case{{49, kCommandOption}, "CTRL+ALT+space"}, Case{{100, kCommandOption}, "CTRL+ALT+F8"},
          Case{{124, kCommandOption}, "CTRL+ALT+Right"},
          Case{{VLKey::K, VLKey::ShiftMask | VLKey::ControlMask}, "SHIFT+LOGO+k"},
          Case{{VLKey::F5, 0}, "F5"}, Case{{-1, kCommandOption}, ""}}) {
        SCOPED_TRACE(c.trigger);
        EXPECT_EQ(VLKeySyms::portalTrigger(c.combo), QString::fromLatin1(c.trigger));
    }
}

} // namespace
