// The global hot keys of a Wayland session through the desktop's real shortcuts portal (KDE's,
// started by with_portal.sh on a private bus and X server), and on a bus without any portal.
#include "VLTestPlatform.h"
#include "application/VLApplication.h"
#include "hotkeys/VLPortalHotKeyCenter.h"
#include "hotkeys/VLShortcutRecorder.h"
#include "log/VLLog.h"
#include "preferences/VLHotKeysPane.h"
#include "preferences/VLLoginItems.h"
#include "preferences/VLPrefsController.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <gtest/gtest.h>

namespace
{

class VLPortalHotKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VLSetLogType(3);
        VLSetLogSink([this](const QString& line) { log << line; });
        VLPrefsController::initialize(tp.defaults, 0x1058);
        qputenv("XDG_CURRENT_DESKTOP", "KDE");
    }
    void TearDown() override { VLSetLogSink({}); }

    // The program's start-up of the hot keys over `center`, as the preferences window's builder
    // does it: the pane made after the registry is known.
    void start(std::unique_ptr<VLPortalHotKeyCenter> portal)
    {
        center = std::move(portal);
        controller = std::make_unique<VLPrefsController>(
            tp.platform(), application, loginItems,
            VLPrefsController::Programs{
                {}, {}, [](const QString&, const QStringList&) { return true; }});
        controller->hotKeyCenter = center.get();
        controller->performHotkeyAction = [this](const QString& command) { fired << command; };
        pane = std::make_unique<VLHotKeysPane>(*controller);
        controller->awakeHotKeys();
    }

    // Runs the event loop until `done` holds, at most `ms` milliseconds.
    template<typename Done> static bool waitUntil(Done done, int ms = 5000)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    QStringList press(const QString& keys)
    {
        fired.clear();
        EXPECT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}), 0);
        waitUntil([this] { return !fired.isEmpty(); }, 3000);
        return fired;
    }

    QString note() const { return pane->findChild<QLabel*>(QStringLiteral("paneNote"))->text(); }

    VLTestPlatform tp;
    VLApplication application;
    VLLoginItems loginItems;
    std::unique_ptr<VLPortalHotKeyCenter> center;
    std::unique_ptr<VLPrefsController> controller;
    std::unique_ptr<VLHotKeysPane> pane;
    QStringList fired;
    QStringList log;
};

TEST_F(VLPortalHotKeysTest, TheDesktopBindsTheHotKeysAndThePaneShowsWhatItAssigned)
{
    ASSERT_TRUE(qEnvironmentVariableIsSet("VL_TEST_PORTAL")) << "run through with_portal.sh";
    start(std::make_unique<VLPortalHotKeyCenter>(QDBusConnection::sessionBus(),
                                                 QStringLiteral("vellicorbinds")));
    ASSERT_TRUE(center->isAvailable());
    EXPECT_EQ(center->binding(), VLHotKeyCenter::Binding::Desktop);
    ASSERT_TRUE(waitUntil([this] { return center->isBound(); })) << log.join('\n').toStdString();

    // The desktop's own words for the keys it assigned, not the combinations asked for.
    struct Shown {
        VLShortcutRecorder* recorder;
        const char* text;
    };
    for (const Shown& row : {Shown{controller->playKeyRecorder, "Ctrl+Alt+Space"},
                             Shown{controller->nextKeyRecorder, "Ctrl+Alt+Right"},
                             Shown{controller->vellicorKeyRecorder, "Ctrl+Alt+F8"},
                             Shown{controller->shuffleKeyRecorder, "Ctrl+Alt+S"},
                             Shown{controller->stopKeyRecorder, "Not assigned"}}) {
        SCOPED_TRACE(row.text);
        EXPECT_TRUE(row.recorder->isBoundByDesktop());
        EXPECT_EQ(row.recorder->displayText(), QString::fromUtf8(row.text));
    }
    EXPECT_TRUE(note().contains(QStringLiteral("System Settings"))) << note().toStdString();
    // The desktop owns the binding: the fields record nothing.
    controller->playKeyRecorder->startRecording();
    EXPECT_FALSE(controller->playKeyRecorder->isRecording());
    EXPECT_EQ(log.filter(QStringLiteral("The desktop bound the hot keys")).size(), 1)
        << log.join('\n').toStdString();

    // Pressed on the desktop's keyboard, whatever window has the focus.
    EXPECT_EQ(press(QStringLiteral("ctrl+alt+space")), QStringList{QStringLiteral("PlayPause")});
    EXPECT_EQ(press(QStringLiteral("ctrl+alt+Right")), QStringList{QStringLiteral("NextTrack")});
    EXPECT_EQ(press(QStringLiteral("ctrl+alt+s")), QStringList{QStringLiteral("Shuffle")});

    // The user gives PlayPause other keys in the desktop's settings (here through kglobalaccel,
    // where KDE's settings write them): the pane follows, and the new keys fire it.
    QDBusMessage change = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/kglobalaccel"),
        QStringLiteral("org.kde.KGlobalAccel"), QStringLiteral("setForeignShortcut"));
    change << QStringList{QStringLiteral("vellicorbinds"), QStringLiteral("PlayPause"), {}, {}}
           << QVariant::fromValue(QList<int>{(Qt::CTRL | Qt::ALT | Qt::Key_K).toCombined()});
    ASSERT_EQ(QDBusConnection::sessionBus().call(change).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(waitUntil([this] {
        return controller->playKeyRecorder->displayText() == QLatin1String("Ctrl+Alt+K");
    })) << controller->playKeyRecorder->displayText().toStdString();
    EXPECT_EQ(press(QStringLiteral("ctrl+alt+k")), QStringList{QStringLiteral("PlayPause")});
}

TEST_F(VLPortalHotKeysTest, WithoutPortalThePaneOffersTheCommandsToBind)
{
    ASSERT_TRUE(qEnvironmentVariableIsSet("VL_TEST_NO_PORTAL"))
        << "run on a bus that starts no services";
    start(std::make_unique<VLPortalHotKeyCenter>());
    EXPECT_FALSE(center->isAvailable());
    EXPECT_EQ(center->binding(), VLHotKeyCenter::Binding::None);
    EXPECT_EQ(center->registerHotKey(VLHotKey(QStringLiteral("Stop"), {}, {})),
              VLHotKeyCenter::Status::Unavailable);

    QStringList commands;
    for (const QLineEdit* field : pane->findChildren<QLineEdit*>(QStringLiteral("hotKeyCommand")))
        commands << field->text();
    commands.sort();
    QStringList expected;
    for (const QString& name : VLPrefsController::hotKeyNames())
        expected << QStringLiteral("vellicor --command ") + name;
    expected.sort();
    EXPECT_EQ(commands, expected);
    EXPECT_FALSE(controller->playKeyRecorder->isVisible());
    EXPECT_TRUE(note().contains(QStringLiteral("no shortcuts portal"))) << note().toStdString();

    ASSERT_EQ(log.size(), 1) << log.join('\n').toStdString();
    EXPECT_TRUE(log[0].contains(QStringLiteral("vellicor --command NAME"))) << log[0].toStdString();
    EXPECT_TRUE(log[0].contains(QStringLiteral("RatingDown"))) << log[0].toStdString();
}

} // namespace
