// Finding the remote's receivers on a fake input tree of the test (sysfs capabilities and device
// nodes), and what the remote controller makes of a receiver it may not read.
#include "VLTestPlatform.h"
#include "evdev/VLEvdevRemote.h"
#include "input/VLRemoteController.h"
#include "input/VLRemoteControllerDelegate.h"
#include "log/VLLog.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

namespace
{

// The capability bitmap as the kernel writes it: 64-bit words in hexadecimal, the most
// significant first, from the highest word with a bit set.
QString keyCapabilities(std::initializer_list<unsigned> keys)
{
    // Index 0 holds keys 0 to 63, the reverse of the order in the text. The extra word leaves room
    // even where the key count is not a multiple of 64.
    std::vector<uint64_t> words(KEY_CNT / 64 + 1, 0);
    // The quotient picks the word and the remainder the bit: KEY_PLAYPAUSE is 164, so it sets bit
    // 36 of word 2. The one is widened to 64 bits first, as shifting an int that far is undefined.
    for (unsigned key : keys)
        words[key / 64] |= uint64_t(1) << (key % 64);
    // Drops empty words from the high end but keeps at least one, so an empty key list gives "0"
    // and not an empty text.
    while (words.size() > 1 && words.back() == 0)
        words.pop_back();
    QStringList text;
    // Zero words between or below the used ones are written out, because a word's position tells
    // which keys it holds. Keys 163, 164 and 165 give "3800000000 0 0".
    for (auto word = words.rbegin(); word != words.rend(); ++word)
        text << QString::number(*word, 16);
    return text.join(QLatin1Char(' '));
}

// Shares KEY_ENTER, KEY_VOLUMEUP and KEY_PLAYPAUSE with the keyboard below, so none of these keys
// alone can decide what a device is.
const std::initializer_list<unsigned> kAppleIR = {KEY_ENTER,        KEY_MENU,      KEY_VOLUMEUP,
                                                  KEY_VOLUMEDOWN,   KEY_PLAYPAUSE, KEY_NEXTSONG,
                                                  KEY_PREVIOUSSONG, KEY_FORWARD,   KEY_BACK};
// Has remote keys as well as letters, which makes it the case where looking for remote keys alone
// would pick the wrong device.
const std::initializer_list<unsigned> kKeyboard = {KEY_ESC,   KEY_Q,        KEY_W,        KEY_A,
                                                   KEY_ENTER, KEY_VOLUMEUP, KEY_PLAYPAUSE};

// Builds a small device tree below the test platform's home and hands it to the remote through its
// options, so no real input device of the machine is used.
class VLEvdevRemoteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VLSetLogType(3);
        // The sink is global and refers to this fixture, so TearDown has to replace it before the
        // fixture is destroyed.
        VLSetLogSink([this](const QString& line) { log << line; });
        // Both folders exist even when a test adds no device, so "no receiver" means empty folders
        // and not missing ones.
        QDir().mkpath(root() + QStringLiteral("/dev/input"));
        QDir().mkpath(root() + QStringLiteral("/sys/class/input"));
    }
    void TearDown() override { VLSetLogSink({}); }

    QString root() const { return tp.home.path() + QStringLiteral("/tree"); }
    // Creates the two halves of a device, its key capabilities and its node. The ASSERT inside
    // leaves only this helper, not the test that called it.
    void addDevice(const QString& node, std::initializer_list<unsigned> keys)
    {
        const QString device =
            root() + QStringLiteral("/sys/class/input/") + node + QStringLiteral("/device");
        QDir().mkpath(device + QStringLiteral("/capabilities"));
        QFile capabilities(device + QStringLiteral("/capabilities/key"));
        ASSERT_TRUE(capabilities.open(QIODevice::WriteOnly));
        capabilities.write(keyCapabilities(keys).toLatin1() + '\n');
        // The node is an empty regular file: it can be opened, but it is no input device, which
        // one of the tests below relies on. The temporary QFile closes it at the end of the
        // statement.
        QFile(root() + QStringLiteral("/dev/input/") + node).open(QIODevice::WriteOnly);
    }
    // A receiver source over the tree whose opens fail with `error` (0: open the files).
    VLEvdevRemote::Options options(int error)
    {
        VLEvdevRemote::Options o;
        o.inputDir = root() + QStringLiteral("/dev/input");
        o.sysDir = root() + QStringLiteral("/sys/class/input");
        // With 0 the default open function stays in place. Otherwise the replacement answers as
        // open does on failure, with -1 and errno set, and notes each path first. It refers to the
        // fixture, so the options must not outlive it.
        if (error)
            o.open = [this, error](const QByteArray& path) {
                opened << QString::fromLocal8Bit(path);
                errno = error;
                return -1;
            };
        return o;
    }

    VLTestPlatform tp;
    QStringList log;
    QStringList opened;
};

// Selection works from the capabilities: event0 has remote keys but is a keyboard, event6 has
// none, and event5 qualifies with three media keys. The result is expected in the order of the
// nodes.
TEST_F(VLEvdevRemoteTest, ReceiversAreDevicesWithRemoteKeysThatAreNoKeyboard)
{
    addDevice(QStringLiteral("event0"), kKeyboard);
    addDevice(QStringLiteral("event4"), kAppleIR);
    addDevice(QStringLiteral("event5"),
              {KEY_PLAYPAUSE, KEY_NEXTSONG, KEY_PREVIOUSSONG}); // media keys
    addDevice(QStringLiteral("event6"), {BTN_LEFT});            // a mouse
    VLEvdevRemote remote(tp.clock, options(0));
    EXPECT_EQ(remote.receivers(), (QStringList{root() + QStringLiteral("/dev/input/event4"),
                                               root() + QStringLiteral("/dev/input/event5")}));

    // A device the user names is the only one, whatever its keys.
    VLEvdevRemote::Options named = options(0);
    // Names the keyboard that the search above passes over, to show that an explicit choice skips
    // the test of the keys.
    named.device = root() + QStringLiteral("/dev/input/event0");
    EXPECT_EQ(VLEvdevRemote(tp.clock, named).receivers(), QStringList{named.device});
}

TEST_F(VLEvdevRemoteTest, NoPermissionAsksForTheDriverAlert)
{
    addDevice(QStringLiteral("event0"), kKeyboard);
    addDevice(QStringLiteral("event4"), kAppleIR);
    VLEvdevRemote remote(tp.clock, options(EACCES));
    EXPECT_TRUE(remote.isInstallationOfRemoteDriverRequired(VLRemoteSource::ExclusiveMode));
    EXPECT_FALSE(remote.startListening(VLRemoteSource::ExclusiveAutomaticMode));
    EXPECT_FALSE(remote.isListening());
    // The keyboard is never opened, let alone taken.
    EXPECT_FALSE(opened.filter(QStringLiteral("event0")).size());
    // The driver question and the start both meet the refused receiver, yet the refusal is to be
    // logged once.
    EXPECT_EQ(log.filter(QStringLiteral("Permission denied")).size(), 1)
        << log.join('\n').toStdString();
}

TEST_F(VLEvdevRemoteTest, WithoutAReceiverItListensForOneToArrive)
{
    addDevice(QStringLiteral("event0"), kKeyboard);
    VLEvdevRemote remote(tp.clock, options(EACCES));
    EXPECT_FALSE(remote.isInstallationOfRemoteDriverRequired(VLRemoteSource::ExclusiveMode));
    // Having no receiver counts as a successful start, since the remote then waits for one. The
    // open function would fail with EACCES, but with only a keyboard present it is not called, as
    // the empty list below shows.
    EXPECT_TRUE(remote.startListening(VLRemoteSource::ExclusiveAutomaticMode));
    EXPECT_TRUE(remote.isListening());
    EXPECT_TRUE(remote.openReceivers().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    remote.stopListening();
    EXPECT_FALSE(remote.isListening());
}

TEST_F(VLEvdevRemoteTest, AFileThatIsNoInputDeviceIsNotTaken)
{
    addDevice(QStringLiteral("event4"), kAppleIR);
    VLEvdevRemote remote(tp.clock, options(0));
    // The open itself succeeds here, so this is no matter of permission and no driver is asked
    // for; the start still fails because the file cannot serve as a receiver.
    EXPECT_FALSE(remote.isInstallationOfRemoteDriverRequired(VLRemoteSource::ExclusiveMode));
    EXPECT_FALSE(remote.startListening(VLRemoteSource::ExclusiveAutomaticMode));
    EXPECT_TRUE(remote.openReceivers().isEmpty());
    EXPECT_EQ(log.filter(QStringLiteral("Cannot take the remote receiver")).size(), 1);
}

// The main controller's side, for the controller's start over the real source.
struct NoBrowser : VLRemoteControllerDelegate {
    void performHotkeyAction(const QString&) override {}
    void playSelectedAlbum() override {}
    // The controller is created here without any browser to steer, which is enough because these
    // tests press no buttons.
    VLImageFlowBrowser* imageFlowBrowser() override { return nullptr; }
    bool imageFlowMenuIsVisible() override { return false; }
    void imageFlowToggleMenu() override {}
    void imageFlowToggleFullScreen() override {}
    void imageFlowKeyDown(int) override {}
};

TEST_F(VLEvdevRemoteTest, TheControllerShowsTheDriverAlertOnlyWhenAReceiverMayNotBeRead)
{
    // Makes the controller listen from its construction, so the alert or its absence can be
    // checked without a separate start request.
    tp.defaults.setBool(QStringLiteral("ListenToRemoteInFullscreenOnly"), false);
    NoBrowser delegate;
    // A function that returns a factory: the controller calls the inner one to make its source.
    // The error is copied into it because the parameter is gone by the time the factory runs.
    const auto source = [this](int error) {
        return [this, error] { return std::make_unique<VLEvdevRemote>(tp.clock, options(error)); };
    };
    {
        // Without a receiver in the tree nothing is opened, so the refusal does not come into
        // play. The block destroys this controller before a receiver is added for the second one.
        VLRemoteController controller(delegate, tp.platform(), source(EACCES));
        EXPECT_TRUE(tp.alerts.alertsShown().empty());
        EXPECT_TRUE(controller.isListening());
    }
    addDevice(QStringLiteral("event4"), kAppleIR);
    // The alert appears during the controller's construction, so its answer has to be queued
    // beforehand.
    tp.alerts.answerNextAlert({1});
    VLRemoteController controller(delegate, tp.platform(), source(EACCES));
    // ASSERT and not EXPECT, because the next line takes the first element.
    ASSERT_EQ(tp.alerts.alertsShown().size(), 1u);
    const VLAlertRequest& alert = tp.alerts.alertsShown()[0];
    EXPECT_TRUE(alert.text.contains(QStringLiteral("\u201cinput\u201d group")));
    EXPECT_EQ(alert.buttons, (QStringList{"Download", "More information", "Cancel"}));
    ASSERT_EQ(tp.workspace.openedURLs().size(), 1u);
    EXPECT_EQ(tp.workspace.openedURLs()[0],
              QUrl(QStringLiteral("https://vellicor.org/support/remote/")));
    EXPECT_FALSE(controller.isListening());
    // Both controllers write to the same log; the count stays at one because the first start
    // succeeded.
    EXPECT_EQ(
        log.filter(QStringLiteral("Starting the remote in exclusive automatic mode failed")).size(),
        1);
}

} // namespace
